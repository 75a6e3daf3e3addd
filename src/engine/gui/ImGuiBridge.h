#pragma once
// The UI's part in the immediate-mode pass of the frame (step 7). Before the
// frame it bakes the glyphs the canvases will show; in the pass the first
// root canvas's OnGUI paints every canvas, back to front, into the back of
// the immediate-mode frame, under the windows that other OnGUIs open (the log
// console). The bridge runs the frame's one pass itself, on its own context,
// headless and in the game's window alike, and hands the draw data to the GL
// back end when one is installed, so windows can be opened, dragged and
// pressed in tests exactly as on screen. (Only if another context with a
// platform back end ran the frame would the bridge merely prepare.)
#include <cstdint>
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

    static ImGuiBridge& Of(World& world);   // adds itself on first use
    ~ImGuiBridge() override;

    void SetBackend(Backend backend) { backend_ = std::move(backend); }
    ImGuiContext* context() const { return context_; }
    void MakeCurrent() const;
    // True when the point (screen pixels) lies on an immediate-mode window of
    // the last pass: the canvases under it get no press.
    bool IsOverWindow(const glm::vec2& screenPoint) const;

    void BeginFrame(World& world) override;
    void Draw(World& world) override;
    void PaintCanvases(World& world);   // once a frame, from inside the pass

    // A label that understands the size and colour tags of rich text, and
    // makes sure its glyphs are baked.
    static void RichLabel(const std::string& text, float defaultSize, const glm::vec4& color);

private:
    void FeedInput(World& world);

    ImGuiContext* context_ = nullptr;
    Backend backend_;
    bool releasePending_ = false;
    int pointer_ = -1;   // the pointer that drives the immediate-mode mouse, -1 while none is pressed
    bool external_ = false;
    std::uint64_t paintedFrame_ = ~std::uint64_t(0);
};

}   // namespace engine
