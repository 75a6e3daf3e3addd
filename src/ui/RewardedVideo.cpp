/*
 * Passes the callback to the ad service and falls back to an alert when the service is absent or
 * refuses.
 */
#include "ui/RewardedVideo.h"

#include "ads/MyAppStart.h"
#include "ui/UIManager.h"

namespace rewarded_video {

bool Play(std::function<void()> onReward) {
    if (MyAppStart* ads = MyAppStart::Instance; ads && ads->ShowRewardedVideoButtonClicked(std::move(onReward)))
        return true;
    if (UIManager::Instance) UIManager::Instance->ShowAlert(kNoVideoText);
    return false;
}

}   // namespace rewarded_video
