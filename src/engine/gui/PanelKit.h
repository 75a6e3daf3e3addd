#pragma once
// The one kit our panels are built with, in code where a scene editor would
// lay them out: nodes placed by an anchor point, images, one-line texts,
// buttons with a caption and a click sound, and the palette every panel
// shares. Canvas units, y up (see Canvas.h).
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"

namespace engine::kit {

// --- palette ------------------------------------------------------------------------
inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kInk{0.16f, 0.2f, 0.33f, 1.f};      // text on white cards
inline constexpr glm::vec4 kDim{0.05f, 0.08f, 0.18f, 0.55f};   // the backdrop behind a dialog
inline constexpr glm::vec4 kClear{1.f, 1.f, 1.f, 0.f};
inline constexpr glm::vec4 kOutline{0.08f, 0.12f, 0.3f, 0.85f};   // around texts over the bright arena
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr const char* kClickSound = "Sound/Click";

// --- building blocks ------------------------------------------------------------------
// A child placed by one anchor point (fractions of the parent) with an offset and a size.
Node* Place(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
Node* Stretch(Node& parent, const std::string& name);                 // a child that fills its parent
Image* Img(Node& n, const char* sprite, glm::vec4 colour = kWhite);   // no sprite: a flat colour
// One line (wrap off), outlined unless asked otherwise.
Text* Label(Node& n, const std::string& text, int size, glm::vec4 colour = kWhite,
            TextAnchor align = TextAnchor::MiddleCenter, bool outline = true);
Text* Caption(Node& parent, const std::string& text, int size, glm::vec4 colour = kWhite,
              bool outline = true);   // a "Text" child filling parent
// A label without outline in a child box of its own, centred on the parent and offset by at.
Text* TextBox(Node& parent, const std::string& name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
              glm::vec4 colour, TextAnchor align = TextAnchor::MiddleCenter);
// Smaller rather than over the next column; cut with "…" only below minSize.
Text* FitToWidth(Text* t, int minSize);
// An image with a button and the click sound; the caption, when given, as Caption draws it.
Button* Btn(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
            const char* sprite, const std::string& caption, int fontSize = 44, glm::vec4 captionColour = kWhite,
            bool captionOutline = true);
Node* CanvasRoot(Node& root, int sortingOrder);   // root becomes a canvas of its own

// The action runs on the target while it lives; a destroyed target is skipped.
template <class T>
Button* OnClick(Button* button, T* target, void (T::*action)()) {
    Handle<T> h(target);
    button->onClick.AddListener([h, action] {
        if (T* t = h.get()) (t->*action)();
    });
    return button;
}

}   // namespace engine::kit
