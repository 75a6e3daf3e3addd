/*
 * Turns a text anchor into block fractions: LowerCenter (7) gives (0.5, 1).
 */
#include "engine/render/TextMesh3D.h"

namespace engine {

glm::vec2 TextMesh3D::AnchorPivot(TextAnchor a) {
    const int i = int(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}   // namespace engine
