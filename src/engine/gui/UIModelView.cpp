#include "engine/gui/UIModelView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace engine {

glm::mat4 UIModelView::Projection() {
    // Models may stand up to 1000 units in front of or behind the canvas plane.
    return glm::orthoLH_NO(0.f, float(Screen::width()), 0.f, float(Screen::height()), -1000.f, 1000.f);
}

void UIModelView::LateUpdate() {
    meshes_.clear();
    node().GetComponentsInChildren(meshes_);
    RenderScene& scene = RenderScene::Of(world());
    for (MeshRenderer* m : meshes_) scene.Remove(m);
    std::erase_if(meshes_, [](MeshRenderer* m) { return !m->isActiveAndEnabled(); });
}

}   // namespace engine
