#include "content/Content.h"

#include "content/Arenas.h"
#include "content/CarModels.h"
#include "content/Sprites.h"

namespace content {

void RegisterAll() {
    RegisterSprites();
    RegisterCarModels();
    RegisterArenas();
}

}  // namespace content
