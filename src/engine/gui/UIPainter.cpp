/*
 * Walks the node trees of a world's root canvases and writes their images, texts, carets and model
 * views into an ImGui draw list. Paint brings the layout up to date first, because the painting
 * reads world corners and rectangles, then hands each root to PaintTree, which goes depth first so
 * that later nodes cover earlier ones. Canvas space has y up; small helpers flip it and multiply
 * by displayScale, a file-wide value that Paint sets before any of them runs. Models are only
 * queued as callbacks, which run when the list is rendered. RequireTexts walks the same trees
 * beforehand, only to pass their characters to the font.
 */
#include "engine/gui/UIPainter.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Font.h"
#include "engine/gui/Image.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/TextLayout.h"
#include "engine/gui/UIModelView.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// Window points per drawable pixel of the frame being painted (1 but on
// high-density screens, whose immediate-mode frame counts in points).
float displayScale = 1.f;

ImVec2 Px(float x, float y) {
    return {x * displayScale, y * displayScale};
}   // drawing pixels (y down) to the frame's units
// Flips y as well as scaling: on a screen 720 pixels high, canvas y 700 becomes 20 from the top,
// or 10 in the list at a displayScale of 0.5.
ImVec2 ToDrawList(const glm::vec3& ui) { return Px(ui.x, float(Screen::height()) - ui.y); }
// Flipped but not yet scaled, so text and caret positions can be worked out in pixels; Px has to
// be applied once, at the draw call.
glm::vec2 PixelTopLeft(const glm::vec3& ui) { return {ui.x, float(Screen::height()) - ui.y}; }

ImU32 Pack(const glm::vec4& c) {
    glm::vec4 k = glm::clamp(c, 0.f, 1.f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(k.r, k.g, k.b, k.a));
}

// What the graphic's own colour is multiplied by: the button's state tint and
// the group alpha above it.
glm::vec4 Modulation(const Graphic& g) {
    glm::vec4 m(1.f);
    if (auto* b = g.node().GetComponent<Button>(); b && b->enabled()) m *= b->tint();
    m.a *= CanvasGroup::AlphaOf(g.node());
    return m;
}

glm::vec4 Tinted(const Graphic& g) { return g.color * Modulation(g); }

void PaintImage(const Image& img, ImDrawList& list, const TextureResolver& textures) {
    glm::vec4 c = Tinted(img);
    if (c.a <= 0.f) return;
    auto corners = img.rectTransform().GetWorldCorners();   // bl, tl, tr, br
    if (img.preserveAspect && img.sprite && img.sprite->height > 0) {
        // Shrink towards the centre along the longer side.
        glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        float w = glm::length(corners[3] - corners[0]), h = glm::length(corners[1] - corners[0]);
        float aspect = float(img.sprite->width) / float(img.sprite->height);
        // Only the axis with room to spare is reduced. A 200x100 rectangle with a square sprite
        // has w / h = 2 > 1, so k = (100 * 1 / 200, 1) = (0.5, 1) and the sprite covers 100x100.
        glm::vec2 k = w / h > aspect ? glm::vec2(h * aspect / w, 1.f) : glm::vec2(1.f, w / aspect / h);
        glm::vec3 ax = (corners[3] - corners[0]) * 0.5f * k.x, ay = (corners[1] - corners[0]) * 0.5f * k.y;
        corners = {centre - ax - ay, centre - ax + ay, centre + ax + ay, centre + ax - ay};
    }
    ImU32 col = Pack(c);
    void* tex = img.sprite && textures ? textures(*img.sprite) : nullptr;
    // No sprite, no resolver or a resolver that returns null all end here: the rectangle is filled
    // with the plain colour.
    if (!tex) {
        list.AddQuadFilled(ToDrawList(corners[1]), ToDrawList(corners[2]), ToDrawList(corners[3]),
                           ToDrawList(corners[0]), col);
        return;
    }
    // Corners run clockwise from the top left and the texture coordinates follow the same order,
    // so the first pixel row of the sprite is at the top.
    list.AddImageQuad(tex, ToDrawList(corners[1]), ToDrawList(corners[2]), ToDrawList(corners[3]),
                      ToDrawList(corners[0]), {0, 0}, {1, 0}, {1, 1}, {0, 1}, col);
}

void PaintText(const Text& text, ImDrawList& list) {
    glm::vec4 base = Tinted(text);
    // The text's own alpha decides here for the whole text: at zero nothing is painted, even if a
    // tag gives some run another colour.
    if (base.a <= 0.f || text.text.empty()) return;
    Font& font = Font::Default();
    const RectTransform& rt = text.rectTransform();
    // The x scale serves for both axes and for the font size, so text keeps its proportions under
    // an uneven scale.
    float scale = text.node().lossyScale().x;
    UIRect r = rt.rect();
    glm::vec3 bl = text.node().TransformPoint({r.x, r.y, 0.f});
    float width = r.width * scale, height = r.height * scale;
    const std::vector<TextLine>& lines = text.Lines(font, scale, width);
    float total = 0.f;
    for (auto& l : lines) total += l.height;
    int a = int(text.alignment);
    // The alignment's number is read as a 3x3 grid: 5 gives col 2 and row 1, which is
    // right-aligned and vertically centred.
    int col = a % 3, row = a / 3;
    // Drawing coordinates: y down from the top of the window.
    glm::vec2 topLeft = PixelTopLeft(bl + glm::vec3(0.f, height, 0.f));
    // Text taller than its rectangle is not cut here: 140 pixels of lines centred in 100 start 20
    // above the top and end 20 below the bottom.
    float y = topLeft.y + (row == 0 ? 0.f : row == 1 ? (height - total) * 0.5f : height - total);
    const glm::vec4 modulation = Modulation(text);
    const Outline* outline = text.node().GetComponent<Outline>();
    bool outlined = outline && outline->enabled();
    for (auto& line : lines) {
        float x = topLeft.x + (col == 0 ? 0.f : col == 1 ? (width - line.width) * 0.5f : width - line.width);
        for (auto& piece : line.pieces) {
            ImFont* f = font.FontFor(piece.pixelSize);
            if (!f) break;
            // Pieces carry their own colours, so only the tint and group alpha are applied;
            // multiplying by the result of Tinted would count the text's colour as well.
            glm::vec4 c = piece.color * modulation;
            // Smaller pieces are moved down so that a mixed line shares its lower edge: beside a
            // 30 pixel piece at spacing 1, a 14 pixel piece starts 16 lower.
            glm::vec2 pos(x, y + (line.height - piece.pixelSize * text.lineSpacing));
            const float size = piece.pixelSize * displayScale;
            const char* b = piece.text.data();
            const char* e = b + piece.text.size();
            // The frame may belong to a context on another atlas: draw with ours.
            list.PushTextureID(f->ContainerAtlas->TexID);
            // Four copies, one towards each diagonal, go in before the text so that it lies over
            // them. The sign of effectDistance has no effect.
            if (outlined) {
                glm::vec4 oc = outline->effectColor;
                if (outline->useGraphicAlpha) oc.a *= c.a;
                glm::vec2 d = glm::abs(outline->effectDistance) * scale;
                for (glm::vec2 s : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)})
                    list.AddText(f, size, Px(pos.x + s.x * d.x, pos.y + s.y * d.y), Pack(oc), b, e);
            }
            list.AddText(f, size, Px(pos.x, pos.y), Pack(c), b, e);
            // Bold is the same text drawn again slightly to the right: 2 pixels at size 48, and 1
            // pixel at size 24 or less.
            if (piece.bold)
                list.AddText(f, size, Px(pos.x + std::max(1.f, piece.pixelSize / 24.f), pos.y), Pack(c), b, e);
            list.PopTextureID();
            x += piece.width;
        }
        y += line.height;
    }
}

// Runs while the back end renders the list, after Paint has returned, so the view behind the
// pointer must live until then. The clip is the one in force when the callback was added.
void DrawModels(const ImDrawList*, const ImDrawCmd* cmd) {
    const ImVec4& c = cmd->ClipRect;
    if (auto hook = UIModelView::drawHook())
        hook(*static_cast<const UIModelView*>(cmd->UserCallbackData), {c.x, c.y, c.z, c.w});
}

// The caret blinks at the insertion point of a focused field; a composition
// from an input method is underlined.
void PaintCaret(const InputField& field, ImDrawList& list, double time) {
    const Text* t = field.textComponent.get();
    if (!t || !field.isFocused() || !t->isActiveAndEnabled()) return;
    Font& font = Font::Default();
    float scale = t->node().lossyScale().x, px = float(t->fontSize) * scale;
    std::vector<char32_t> shown = DecodeUtf8(field.DisplayText());
    size_t caret = std::min(shown.size(), size_t(field.caretPosition()));
    size_t composed = DecodeUtf8(field.composition()).size();
    // Counts code points, not bytes, and stops at the end of the shown text, so a caret or
    // composition reaching past it is still measurable.
    auto widthOf = [&](size_t n) {
        return font.Measure(EncodeUtf8({shown.begin(), shown.begin() + std::min(n, shown.size())}), px).x;
    };
    float full = widthOf(shown.size()), before = widthOf(caret), after = widthOf(caret + composed);
    UIRect r = t->rectTransform().rect();
    glm::vec3 bl = t->node().TransformPoint({r.x, r.y, 0.f});
    float width = r.width * scale, height = r.height * scale, lineHeight = px * t->lineSpacing;
    int a = int(t->alignment), col = a % 3, row = a / 3;
    glm::vec2 topLeft = PixelTopLeft(bl + glm::vec3(0.f, height, 0.f));
    // Repeats the alignment arithmetic of PaintText for a single line of one size; the two must
    // change together or the caret drifts from its text.
    float x = topLeft.x + (col == 0 ? 0.f : col == 1 ? (width - full) * 0.5f : width - full);
    float y = topLeft.y + (row == 0 ? 0.f : row == 1 ? (height - lineHeight) * 0.5f : height - lineHeight);
    ImU32 c = Pack(t->color * glm::vec4(1.f, 1.f, 1.f, CanvasGroup::AlphaOf(t->node())));
    float thick = std::max(1.f, px / 16.f);
    // With the caret at 2 and 3 composed characters, the underline runs from 2 to 5 and the caret
    // stands at 5, after the composition.
    if (composed) list.AddLine(Px(x + before, y + px), Px(x + after, y + px), c, thick * displayScale);
    // Shown for the first half of each second of world time.
    if (std::fmod(time, 1.0) < 0.5) list.AddLine(Px(x + after, y), Px(x + after, y + px), c, thick * displayScale);
}

// An inactive node, or one due to be destroyed, hides its whole subtree. Behaviours paint in their
// stored order, so a later one on the same node covers an earlier one.
void PaintTree(Node& n, ImDrawList& list, const TextureResolver& textures) {
    if (!n.activeSelf() || n.destroyDue()) return;
    for (auto& b : n.behaviours()) {
        if (!b->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(b.get())) PaintImage(*img, list, textures);
        else if (auto* txt = dynamic_cast<Text*>(b.get())) PaintText(*txt, list);
        else if (auto* field = dynamic_cast<InputField*>(b.get()); field && n.world())
            PaintCaret(*field, list, n.world()->time());
        else if (auto* mv = dynamic_cast<UIModelView*>(b.get());
                 mv && UIModelView::drawHook() && !mv->meshes().empty()) {
            // The models go between what was painted before and after them.
            list.AddCallback(DrawModels, mv);
            // The model hook changes GL state such as the program and depth test; this makes the
            // back end set up its own again before the next commands.
            list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
        }
    }
    // The mask is looked up after the node's own painting, so it clips the children but not the
    // node's own graphics.
    RectMask* mask = n.GetComponent<RectMask>();
    bool clip = mask && mask->enabled();
    if (clip) {
        UIRect r = Rect(n).WorldRect();
        ImVec2 a = ToDrawList({r.x, r.y + r.height, 0.f}), b = ToDrawList({r.x + r.width, r.y, 0.f});
        // The true intersects with the clip already in force, so a nested mask can only narrow the
        // area. The pop after the children must stay paired with this push.
        list.PushClipRect(a, b, true);
    }
    for (auto& c : n.children()) PaintTree(*c, list, textures);
    if (clip) list.PopClipRect();
}

// The tags of rich text are printable ASCII, which the font always holds, so
// a text's characters can be required without cutting it into runs.
void RequireTree(Node& n, Font& font) {
    if (!n.activeSelf()) return;
    if (auto* t = n.GetComponent<Text>(); t && t->enabled()) font.Require(t->text);
    for (auto& c : n.children()) RequireTree(*c, font);
}

}   // namespace

void UIPainter::RequireTexts(World& world, Font& font) {
    // Kept between calls so that the list's storage is reused; thread_local gives each thread its
    // own.
    static thread_local std::vector<Canvas*> canvases;
    Canvas::RootCanvases(world, canvases);
    for (Canvas* c : canvases) RequireTree(c->node(), font);
}

void UIPainter::Paint(World& world, ImDrawList& list, const TextureResolver& textures, float scale) {
    // Must come before any painting, since Px reads it for every position.
    displayScale = scale;
    Canvas::UpdateLayout(world);
    static thread_local std::vector<Canvas*> canvases;
    Canvas::RootCanvases(world, canvases);
    for (Canvas* c : canvases) PaintTree(c->node(), list, textures);
}

}   // namespace engine
