#pragma once
// What every reward control does first: play a rewarded video through the ad
// service. With none to play, the player is told so and nothing is given.
#include <functional>

namespace rewarded_video {

constexpr const char* kNoVideoText = "No video right now";

// True when a video started; onReward then runs once, only if it is watched
// to the end. False (with the "No video right now" alert) when none is ready.
bool Play(std::function<void()> onReward);

}   // namespace rewarded_video
