/*
 * Runs the registration functions of the content modules one after another, so that a single call
 * puts the templates and sprites where the engine finds them; it holds no state itself.
 */
#include "content/Content.h"

#include "content/Arenas.h"
#include "content/CarModels.h"
#include "content/CarTemplates.h"
#include "content/DebugPanel.h"
#include "content/Effects.h"
#include "content/GaragePanel.h"
#include "content/MainScene.h"
#include "content/Sounds.h"
#include "content/Sprites.h"
#include "content/UiPanels.h"

namespace content {

void RegisterAll() {
    RegisterSprites();
    RegisterCarModels();
    RegisterCarTemplates();
    RegisterEffects();
    RegisterArenas();
    RegisterUiPanels();
    RegisterGaragePanel();
    RegisterMainScene();
    RegisterDebugPanel();
    RegisterSounds();
}

}   // namespace content
