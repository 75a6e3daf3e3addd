#pragma once
// 3D models shown inside a panel (the garage's car carousel): the mesh
// renderers below this node are drawn with the canvas, in its drawing order,
// through an orthographic view of the canvas's world space (pixels, y up, z
// into the screen, so a model at scale 60 is 60 pixels a unit). They are
// taken out of the 3D scene's list every frame so the scene camera never
// draws them where their canvas coordinates would put them.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class MeshRenderer;

class UIModelView : public Behaviour {
public:
    glm::vec3 lightDirection{0.3f, -0.6f, 0.75f};   // UI space, towards which the light shines
    float ambient = 0.45f;

    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }   // this frame's, after LateUpdate
    static glm::mat4 Projection();   // canvas world space → clip space for the current screen

    void LateUpdate() override;   // after every update and tween of the frame
    void OnDisable() override { meshes_.clear(); }

    // The GL back end draws the models; headless nothing is drawn.
    // clip: the painter's clip rectangle (x0, y0, x1, y1) in screen pixels, y down.
    using DrawHook = void (*)(const UIModelView& view, const glm::vec4& clip);
    static void SetDrawHook(DrawHook hook) { drawHook_ = hook; }
    static DrawHook drawHook() { return drawHook_; }

private:
    std::vector<MeshRenderer*> meshes_;
    static inline DrawHook drawHook_ = nullptr;
};

}   // namespace engine
