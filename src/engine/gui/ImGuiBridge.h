#pragma once
// The immediate-mode pass of the frame (step 7): paints the canvases into the
// back of the immediate-mode frame, runs every behaviour's OnGUI (the log
// console's window), and hands the finished draw data to the GL back end when
// one is installed. Headless, the same pass runs, so windows can be opened,
// dragged and pressed in tests. One immediate-mode context per world, sharing
// the game's font atlas.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/gui/UIPainter.h"

struct ImDrawData;
struct ImGuiContext;

namespace engine {

class ImGuiBridge : public WorldSystem {
public:
    struct Backend {
        std::function<void(ImDrawData*)> render;   // draws the frame's lists
        TextureResolver textures;                  // sprite → texture id
        std::function<void()> fontsChanged;        // the atlas was rebuilt: upload it again
    };

    static ImGuiBridge& Of(World& world);          // adds itself on first use
    ~ImGuiBridge() override;

    void SetBackend(Backend backend) { backend_ = std::move(backend); }
    ImGuiContext* context() const { return context_; }
    void MakeCurrent() const;
    // True when the point (screen pixels) lies on an immediate-mode window of
    // the last pass: the canvases under it get no press.
    bool IsOverWindow(const glm::vec2& screenPoint) const;

    void Draw(World& world) override;

    // A label that understands the size and colour tags of rich text, and
    // makes sure its glyphs are baked.
    static void RichLabel(const std::string& text, float defaultSize, const glm::vec4& color);

private:
    void FeedInput(World& world);

    ImGuiContext* context_ = nullptr;
    Backend backend_;
    bool releasePending_ = false;
};

}  // namespace engine
