#include "content/Content.h"

#include "content/Sprites.h"

namespace content {

void RegisterAll() {
    RegisterSprites();
}

}  // namespace content
