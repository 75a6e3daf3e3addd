/*
 * Finds a world's drawable list, adding one when there is none.
 */
#include "engine/render/RenderScene.h"

namespace engine {

RenderScene& RenderScene::Of(World& world) {
    if (auto* s = world.GetSystem<RenderScene>()) return *s;
    return *world.AddSystem<RenderScene>();
}

}   // namespace engine
