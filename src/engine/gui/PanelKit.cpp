/*
 * Builds UI trees from small steps: Place and Stretch create a child and set its rectangle, Img
 * and Label add components to a node they are given, and Caption, TextBox and Btn combine the two.
 * Most of them return the piece they made, so a caller can go on adjusting it.
 */
#include "engine/gui/PanelKit.h"

#include "engine/core/Resources.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RectTransform.h"

namespace engine::kit {

Node* Place(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Node* n = parent.CreateChild(name);
    auto& rt = Rect(*n);
    // Both anchors are the same point, so the parent adds nothing to the size and the size delta
    // is the full size. Anchor (0.5, 1) with offset (0, -40) puts the pivot 40 units below the
    // middle of the parent's top edge.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(offset);
    return n;
}

Node* Stretch(Node& parent, const std::string& name) {
    Node* n = parent.CreateChild(name);
    Rect(*n).SetStretch();
    return n;
}

Image* Img(Node& n, const char* sprite, glm::vec4 colour) {
    auto* image = n.AddComponent<Image>();
    image->sprite = sprite ? Resources::LoadSprite(sprite) : nullptr;
    image->color = colour;
    return image;
}

Text* Label(Node& n, const std::string& text, int size, glm::vec4 colour, TextAnchor align, bool outline) {
    auto* t = n.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = align;
    t->wrap = false;
    if (outline) {
        // The outline must sit on the text's own node, since it applies to the text beside it.
        auto* o = n.AddComponent<Outline>();
        o->effectColor = kOutline;
        o->effectDistance = {2.f, -2.f};
    }
    return t;
}

Text* Caption(Node& parent, const std::string& text, int size, glm::vec4 colour, bool outline) {
    return Label(*Stretch(parent, "Text"), text, size, colour, TextAnchor::MiddleCenter, outline);
}

Text* TextBox(Node& parent, const std::string& name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
              glm::vec4 colour, TextAnchor align) {
    return Label(*Place(parent, name, kCentre, at, box), text, size, colour, align, false);
}

Text* FitToWidth(Text* t, int minSize) {
    t->bestFit = true;
    t->minFontSize = minSize;
    return t;
}

Button* Btn(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
            const char* sprite, const std::string& caption, int fontSize, glm::vec4 captionColour,
            bool captionOutline) {
    Node* n = Place(parent, name, anchor, offset, size);
    Img(*n, sprite);
    // The caption gets a child node that fills the button; an empty caption creates no node at
    // all.
    if (!caption.empty()) Caption(*n, caption, fontSize, captionColour, captionOutline);
    auto* button = n->AddComponent<Button>();
    button->clickSound = kClickSound;
    return button;
}

Node* CanvasRoot(Node& root, int sortingOrder) {
    root.AddComponent<Canvas>()->sortingOrder = sortingOrder;
    // The result is dropped on purpose: the call is made for the node's rectangle, which children
    // are anchored against.
    Rect(root);
    return &root;
}

}   // namespace engine::kit
