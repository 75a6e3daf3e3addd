#pragma once
// A sprite (or a plain rectangle of colour when there is none) stretched over
// the element's rectangle and tinted by its colour.
#include "engine/core/Resources.h"
#include "engine/gui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    SpritePtr sprite;              // nullptr: a flat colour rectangle
    bool preserveAspect = false;   // fit the sprite inside the rectangle, centred

    void SetSprite(SpritePtr s) { sprite = std::move(s); }
};

}   // namespace engine
