#pragma once
// The game's images, drawn at start-up: flags by calling code, ranking
// badges and the interface sprites.
#include <vector>

#include "content/PixelCanvas.h"

namespace content {

const std::vector<int>& FlagCodes();     // every calling code that has a flag, ascending
PixelCanvas DrawFlag(int callingCode);   // a blank canvas for a code without a flag
PixelCanvas DrawBadge(int icon);         // icon 1..7, one grade each

void RegisterSprites();   // "UI/Guoqi/<code>", "UI/Wating/ranklevel_<n>", "UI/Common/…"

}  // namespace content
