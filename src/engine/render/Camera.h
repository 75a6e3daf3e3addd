#pragma once
// A perspective camera on a node. It looks along its node's +z with +y up and
// +x to the right of the picture (left-handed, see engine/core/Space.h). Screen
// points are pixels with the origin at the top-left corner, y down, the same
// as pointer positions.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/input/Screen.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};   // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.f;   // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.f};
    bool clearColorBuffer = true;   // false: draws over what earlier cameras drew (depth is cleared)
    int depth = 0;                  // cameras draw in ascending depth
    ScreenRect normalizedViewport{0.f, 0.f, 1.f, 1.f};   // fraction of the screen, origin top-left

    ~Camera() override;

    static Camera* main();                             // first active camera tagged "MainCamera", or nullptr
    static const std::vector<Camera*>& allCameras();   // active and enabled, in the order they were enabled

    glm::mat4 ViewMatrix() const;                           // world → camera (scale of the node ignored)
    glm::mat4 ProjectionMatrix(float aspect) const;         // camera → GL clip space
    ScreenRect PixelRect(const ScreenRect& screen) const;   // normalizedViewport on a screen of that size
    ScreenRect PixelRect() const { return PixelRect(Screen::rect()); }

    // x, y in screen pixels; z is the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const ScreenRect& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, PixelRect()); }
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec2& screen, const ScreenRect& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(screen, PixelRect()); }
    // The inverse of WorldToScreenPoint: z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, const ScreenRect& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Kept until the node moves or the lens changes: name plates project a
    // few points for every car every frame.
    mutable glm::mat4 view_{1.f}, projection_{1.f};
    mutable unsigned viewVersion_ = 0;
    mutable bool viewKept_ = false;
    mutable glm::vec4 lens_{-1.f};   // field of view, aspect, near, far of projection_
};

}   // namespace engine
