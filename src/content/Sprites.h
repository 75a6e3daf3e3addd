#pragma once
// The game's images: flags by calling code, ranking badges and the interface
// sprites, registered at start-up and drawn at their first use.
#include <vector>

#include "engine/render/PixelCanvas.h"

namespace content {
// The drawing tools, by the names content has always used.
using engine::Hex;
using engine::LazySprite;
using engine::PixelCanvas;
using engine::Rgba;
using engine::StarPoints;

constexpr int kFlagWidth = 96, kFlagHeight = 64;   // 3 : 2
constexpr int kBadgeSize = 128;

const std::vector<int>& FlagCodes();     // every calling code that has a flag, ascending
PixelCanvas DrawFlag(int callingCode);   // a blank canvas for a code without a flag
PixelCanvas DrawBadge(int icon);         // icon 1..7, one grade each

void RegisterSprites();   // "UI/Guoqi/<code>", "UI/Wating/ranklevel_<n>", "UI/Common/…"

}   // namespace content
