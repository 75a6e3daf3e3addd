// Opens the game's window with its renderer, shows the toolkit's elements (Latin and Chinese texts with
// an outline, images, buttons, a grid, a faded group) and writes a PNG of the
// frame: the check that drawing works, run under Xvfb:
//   xvfb-run -s "-screen 0 1024x1024x24" build/test/tools/gui_screenshot gui.png
// Without a display it says so and exits 0.
#include <cstdio>
#include <vector>

#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/Image.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Outline.h"
#include "engine/gui/PanelKit.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/UIModelView.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"

using namespace engine;

namespace {

// Builds a 64 by 64 RGBA sprite in memory, with no image file. Red grows with x and green with y,
// up to 63 * 4 = 252, which still fits a byte, so a flipped or mirrored drawing can be told from a
// correct one.
SpritePtr Gradient() {
    auto s = std::make_shared<Sprite>();
    s->path = "demo/gradient";
    s->width = s->height = 64;
    s->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Rows follow one another without padding, four bytes a pixel: x = 1, y = 2 starts at
            // byte (2 * 64 + 1) * 4 = 516.
            unsigned char* p = &s->rgba[size_t(y * 64 + x) * 4];
            // Despite its name this is a filled disc of radius 30 around (32, 32). The edge itself
            // is excluded: (32, 3) gives 841 and is opaque, (32, 2) gives 900 and is transparent.
            bool ring = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900;
            p[0] = std::uint8_t(x * 4);
            p[1] = std::uint8_t(y * 4);
            p[2] = 200;
            p[3] = ring ? 255 : 0;
        }
    return s;
}

// Fills one 720 by 1280 canvas with a sample of each element, placed by offsets from its parent's
// centre. It only creates nodes and queues one input event; nothing is drawn until main runs
// frames, so all of it must be in place before the first one.
void BuildScene(World& world) {
    Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    auto* bg = kit::Place(*canvas, "Background", kit::kCentre, {0, 0}, {720, 1280})->AddComponent<Image>();
    bg->color = {0.16f, 0.55f, 0.85f, 1.f};
    Text* title = kit::TextBox(*canvas, "Title", "Splash Derby", 84, {700, 120}, {0, 480}, {1, 0.92f, 0.2f, 1});
    auto* o = title->node().AddComponent<Outline>();
    o->effectColor = {0.1f, 0.1f, 0.3f, 1.f};
    o->effectDistance = {3, -3};
    kit::TextBox(*canvas, "Chinese", "地图编号(0~14) 帧率 打印日志", 44, {700, 80}, {0, 370}, {1, 1, 1, 1});
    kit::TextBox(*canvas, "Rich", "<size=30>small</size> <color=#ff4040>red</color> <size=60>big</size>", 40, {700, 90},
                 {0, 280}, {1, 1, 1, 1});
    auto* pic = kit::Place(*canvas, "Sprite", kit::kCentre, {-180, 100}, {220, 220})->AddComponent<Image>();
    pic->sprite = Gradient();
    auto* spin = kit::Place(*canvas, "Spinner", kit::kCentre, {180, 100}, {160, 160})->AddComponent<Image>();
    // Both images point to the same sprite, so a change to its pixels would show in both. This one
    // is turned by 30 degrees to show a rotated image.
    spin->sprite = pic->sprite;
    spin->node().SetLocalEulerAngles({0, 0, 30});

    // A model in the panel, as the garage shows its cars: 60 pixels a unit, in front of the canvas.
    Node* models = kit::Place(*canvas, "Models", kit::kCentre, {0, 120}, {300, 200});
    models->AddComponent<UIModelView>();
    Node* car = models->CreateChild("Car");
    car->SetLocalPosition({0, -20, -99});
    car->SetLocalScale(glm::vec3(60.f));
    car->SetLocalEulerAngles({-33, 35, 0});
    // Body and dome become one mesh, each part with its own matrix and colour. The colours then
    // live in the vertices, which is why the renderer below needs useVertexColors to show them.
    car->AddComponent<MeshFilter>()->mesh = MeshFactory::Merge({
        {MeshFactory::RoundedBox({1.6f, 0.8f, 2.4f}, 0.2f), glm::mat4(1.f), {0.95f, 0.3f, 0.35f, 1}},
        {MeshFactory::Sphere(0.45f), glm::translate(glm::mat4(1.f), {0, 0.7f, -0.2f}), {1, 1, 1, 1}},
    });
    car->AddComponent<MeshRenderer>()->useVertexColors = true;

    const char* labels[] = {"PLAY", "Garage"};
    for (int i = 0; i < 2; ++i) {
        // Centres at -170 and 170 with a width of 300 give spans of -320 to -20 and 20 to 320,
        // leaving a gap of 40.
        Node* b = kit::Place(*canvas, labels[i], kit::kCentre, {i == 0 ? -170.f : 170.f, -120}, {300, 110});
        b->AddComponent<Image>()->color = {0.98f, 0.55f, 0.1f, 1};
        b->AddComponent<Button>()->interactable = i == 0;   // the second one shows the disabled tint
        kit::TextBox(*b, "Text", labels[i], 48, {300, 110}, {0, 0}, {1, 1, 1, 1})->node().AddComponent<Outline>();
    }

    // The name field, focused, with an input method's composition at the caret.
    Node* nameNode = kit::Place(*canvas, "nameInput", kit::kCentre, {0, -240}, {420, 70});
    nameNode->AddComponent<Image>()->color = {1, 1, 1, 0.9f};
    auto* field = nameNode->AddComponent<InputField>();
    Text* shown = kit::TextBox(*nameNode, "Text", "", 40, {400, 70}, {0, 0}, {0.1f, 0.1f, 0.2f, 1});
    shown->alignment = TextAnchor::MiddleLeft;
    // The field shows its content through this separate Text node, so the two must be linked for
    // the name to appear.
    field->textComponent = shown;
    field->SetText("Player 王");
    field->ActivateInputField();
    // Pushed after the field is activated, so that the composition has a focused field to go to.
    Input::Of(world).PushComposition("li");

    Node* grid = kit::Place(*canvas, "Grid", kit::kCentre, {0, -420}, {600, 260});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    // Three columns take 3 * 180 + 2 * 30 = 600 and two rows 2 * 120 + 20 = 260, exactly the size
    // of the grid node. Changing the cell size, spacing or cell count means resizing the node too.
    g->cellSize = {180, 120};
    g->spacing = {30, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    grid->AddComponent<CanvasGroup>()->alpha = 0.6f;   // the whole grid faded
    for (int i = 0; i < 6; ++i) {
        // Position and size are placeholders, since the layout group gives the cells theirs. The
        // label below does not follow it and repeats the 180 by 120 cell size by hand.
        Node* cell = kit::Place(*grid, "Cell", kit::kCentre, {0, 0}, {1, 1});
        // Red climbs from 0.2 to 0.85 over the six cells, so together with the numbers the order
        // of the layout can be read from the picture.
        cell->AddComponent<Image>()->color = {0.2f + 0.13f * i, 0.85f, 0.4f, 1};
        kit::TextBox(*cell, "N", std::to_string(i + 1).c_str(), 40, {180, 120}, {0, 0}, {0, 0, 0, 1});
    }
}

}   // namespace

// Draws the scene for three frames and saves the last one to the path in the first argument, or to
// gui.png. A failed write returns 1.
int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "gui.png";
    std::string error;
    auto window = Window::Open({}, error);
    if (!window) {
        std::printf("no window (%s): nothing drawn\n", error.c_str());
        return 0;
    }
    // Declared outside the block so that the pixels outlive the World. The window is also older
    // than the World and therefore outlives the renderer that was given a reference to it.
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    {
        World world;
        world.AddSystem<Renderer>(*window);   // the scene first, the UI over it
        GuiRendererGL::Install(world);
        BuildScene(world);
        for (int frame = 0; frame < 3; ++frame) {
            window->PumpEvents(world);
            world.Frame(1.f / 60.f);
            // Read before Present, because the back buffer's content is no longer defined after a
            // swap. The two earlier frames give layout and text time to take effect.
            if (frame == 2) window->ReadPixels(pixels, w, h);
            window->Present();
        }
        // Has to happen while the World still exists, as it takes the GUI renderer out of it.
        GuiRendererGL::Uninstall(world);
    }
    // The stride of w * 4 means rows without padding, so a 720 pixel row takes 2880 bytes. stb
    // returns 0 on failure.
    bool ok = stbi_write_png(out, w, h, 4, pixels.data(), w * 4) != 0;
    std::printf("%s %s (%d x %d)\n", ok ? "wrote" : "could not write", out, w, h);
    return ok ? 0 : 1;
}
