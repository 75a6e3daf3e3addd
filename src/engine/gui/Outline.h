#pragma once
// An outline around the text on the same node: the glyphs drawn again in the
// effect colour at the four diagonal offsets, under the text. Switched off and
// on with SetEnabled (the countdown turns it off during its burst).
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Outline : public Behaviour {
public:
    glm::vec4 effectColor{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 effectDistance{1.f, -1.f};   // canvas units
    bool useGraphicAlpha = true;           // the outline fades with the text
};

}   // namespace engine
