// Opens a window, shows the local client's house ad card (or, with "video",
// its house video, optionally a number of seconds in) and writes a PNG of
// the frame: the check that the card draws, run under Xvfb:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/test/tools/house_ad_screenshot card.png [video [SECONDS]]
// Without a display it says so and exits 0.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowShot.h"
#include "ads/LocalAdClient.h"
#include "engine/core/WorldRunner.h"

int main(int argc, char** argv) {
    ui_test::WindowShot shot;
    shot.out = argc > 1 ? argv[1] : "house_ad.png";
    const bool video = argc > 2 && std::string(argv[2]) == "video";
    const double into = argc > 3 ? std::atof(argv[3]) : 1.0;
    shot.clear = {0.2f, 0.6f, 0.3f, 1.f};   // the "game" under the card
    bool shown = false;
    shot.show = [&](engine::World& world, engine::WorldRunner& runner) {
        LocalAdClient& client = LocalAdClient::Of(world);
        client.options().houseAd = true;
        client.options().houseVideo = true;
        client.Start("0123abcd", {AdUnit::Interstitial, AdUnit::RewardedVideo});
        if (video) client.LoadRewardedVideo();
        else client.LoadInterstitial();
        auto showing = [&] { return video ? client.isVideoShowing() : client.isShowing(); };
        for (int frame = 0; frame < 90 && !showing(); ++frame) {
            if (video && client.IsRewardedVideoReady()) client.ShowRewardedVideo();
            if (!video && client.IsInterstitialReady()) client.ShowInterstitial();
            runner.RunFrames(1);
        }
        runner.RunSeconds(video ? into : 1.0);   // the card's opening animation, or the video's time
        shown = showing();
        if (!shown) std::printf("the house %s never showed\n", video ? "video" : "ad");
    };
    const int status = ui_test::DrawWindowShot(shot);
    return status == 0 && !shown ? 1 : status;
}
