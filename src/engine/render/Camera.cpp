/*
 * Keeps a list of enabled cameras and converts between world space and screen pixels. Enabling
 * appends a camera to the list, while disabling or destroying removes it, so the list holds no
 * dead pointers. The projection calls all go through ViewMatrix and ProjectionMatrix, which
 * recompute their kept matrix only when the node's transform version or the lens values differ
 * from those stored with it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unregister(Camera* c) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}   // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
    // Removing first keeps a camera from being listed twice and moves a re-enabled one to the end.
    Unregister(this);
    Registry().push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->node().CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

glm::mat4 Camera::ViewMatrix() const {
    if (viewKept_ && viewVersion_ == node().transformVersion()) return view_;
    // The node's own axes already are view space: +x right, +y up, +z ahead.
    const glm::mat4 rigid = glm::translate(glm::mat4(1.f), node().position()) * glm::mat4_cast(node().rotation());
    view_ = glm::inverse(rigid);
    viewVersion_ = node().transformVersion();
    viewKept_ = true;
    return view_;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const glm::vec4 lens(fieldOfView, aspect, nearClip, farClip);
    if (lens == lens_) return projection_;
    // Depth runs from -1 at the near plane to 1 at the far plane, which ScreenPointToRay relies
    // on.
    projection_ = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.f ? aspect : 1.f, nearClip, farClip);
    lens_ = lens;
    return projection_;
}

ScreenRect Camera::PixelRect(const ScreenRect& s) const {
    return {s.x + normalizedViewport.x * s.width, s.y + normalizedViewport.y * s.height,
            normalizedViewport.width * s.width, normalizedViewport.height * s.height};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const ScreenRect& vp) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = ProjectionMatrix(vp.aspect()) * view;
    // A point in the camera plane has no projection; keep it finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Clip y points up and screen y down, hence the minus: ndc (0, 1) lands in the middle of the
    // top edge.
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.width, vp.y + (0.5f - ndc.y * 0.5f) * vp.height, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, const ScreenRect& vp) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen), vp);
    // The ray's length along the view axis grows with its angle off centre.
    const float along = glm::dot(ray.direction, node().forward());
    const glm::vec3 eye = node().position();
    // At 60 degrees off centre the cosine is 0.5, so a depth of 10 needs 20 units along the ray.
    return eye + ray.direction * (screen.z / (along > 1e-6f ? along : 1e-6f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, const ScreenRect& vp) const {
    const float w = vp.width > 0.f ? vp.width : 1.f, h = vp.height > 0.f ? vp.height : 1.f;
    const glm::vec2 ndc{(screen.x - vp.x) / w * 2.f - 1.f, 1.f - (screen.y - vp.y) / h * 2.f};
    const glm::mat4 inv = glm::inverse(ProjectionMatrix(vp.aspect()) * ViewMatrix());
    // Unprojects the same pixel on the near and far planes; each needs its own divide by w before
    // the two can be subtracted.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.f, 1.f);
    nearP /= nearP.w;
    farP /= farP.w;
    return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

}   // namespace engine
