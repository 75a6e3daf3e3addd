#pragma once
// The packaged resources: templates and sprites by path, as
// "Prefab/Game/CarModel/GTACar_q3" or "UI/Guoqi/44". The content layer fills
// the registry at start-up; a missing path gives nullptr.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {

// A picture's size is known at once; its pixels may come later: a sprite with
// `paint` is drawn the first time Pixels() is asked (by a window uploading
// it), so a run that draws nothing never pays for it.
struct Sprite {
    std::string path;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // width * height * 4, rows top to bottom; unused when `paint` is set
    std::function<std::vector<std::uint8_t>()> paint;

    const std::vector<std::uint8_t>& Pixels() const;
    bool painted() const { return !paint || painted_; }

private:
    mutable std::once_flag once_;
    mutable std::vector<std::uint8_t> painting_;
    mutable bool painted_ = false;
};
using SpritePtr = std::shared_ptr<const Sprite>;

class Resources {
public:
    static void RegisterTemplate(const std::string& path, TemplatePtr t);
    static void RegisterSprite(const std::string& path, SpritePtr s);
    static TemplatePtr LoadTemplate(const std::string& path);   // nullptr if absent
    static SpritePtr LoadSprite(const std::string& path);       // nullptr if absent
    static std::vector<std::string> SpritePaths();
    static void Clear();
};

}   // namespace engine
