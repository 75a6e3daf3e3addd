#include "content/Content.h"

#include "content/Arenas.h"
#include "content/CarModels.h"
#include "content/CarTemplates.h"
#include "content/DebugPanel.h"
#include "content/Effects.h"
#include "content/MainScene.h"
#include "content/Sprites.h"

namespace content {

void RegisterAll() {
    RegisterSprites();
    RegisterCarModels();
    RegisterCarTemplates();
    RegisterEffects();
    RegisterArenas();
    RegisterMainScene();
    RegisterDebugPanel();
}

}  // namespace content
