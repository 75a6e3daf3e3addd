#pragma once
// Props that stand between the round's camera and the player's car (palm
// canopies, huts, rocks) fade while they hide it, so the car never vanishes
// under a tree. Sits on the node whose children are the props.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class MeshRenderer;
}

class PropFader : public engine::Behaviour {
public:
    float fadedAlpha = 0.3f;   // what a hiding prop keeps
    float fadeSpeed = 4.f;     // alpha per second

    // Whether a sphere lies across the segment from a to b.
    static bool HidesAlong(const glm::vec3& a, const glm::vec3& b, const glm::vec3& centre, float radius);

protected:
    void LateUpdate() override;   // after the camera followed the car

private:
    struct Prop {
        engine::Handle<engine::MeshRenderer> renderer;
        glm::vec3 centre{0.f};   // of the mesh's bounding box, in the prop's space
        float radius = 0.f;      // across, in the prop's space
    };
    void Collect();

    std::vector<Prop> props;
    bool collected = false;
};
