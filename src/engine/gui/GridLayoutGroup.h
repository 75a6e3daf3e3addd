#pragma once
// Places the active children of its node in a grid of equal cells, row by row
// from the top-left corner. With a constraint the number of columns (or rows)
// is fixed; without one as many columns fit as the rectangle's width allows.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class GridLayoutGroup : public Behaviour {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f, 0.f};
    glm::vec4 padding{0.f};   // left, right, top, bottom
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    int ColumnCount() const;   // for the current children and rectangle
    void Arrange();            // the canvas's layout pass calls it before laying out the children
};

}   // namespace engine
