// Opens a window, shows the local client's house ad card and writes a PNG of
// the frame: the check that the card draws, run under Xvfb:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/test/tests/ads/house_ad_screenshot card.png
// Without a display it says so and exits 0.
#include <cstdio>

#include "WindowShot.h"
#include "ads/LocalAdClient.h"
#include "engine/core/WorldRunner.h"

int main(int argc, char** argv) {
    ui_test::WindowShot shot;
    shot.out = argc > 1 ? argv[1] : "house_ad.png";
    shot.clear = {0.2f, 0.6f, 0.3f, 1.f};   // the "game" under the card
    bool shown = false;
    shot.show = [&](engine::World& world, engine::WorldRunner& runner) {
        LocalAdClient& client = LocalAdClient::Of(world);
        client.options().houseAd = true;
        client.Start("0123abcd", {AdUnit::Interstitial});
        client.LoadInterstitial();
        for (int frame = 0; frame < 90 && !client.isShowing(); ++frame) {
            if (client.IsInterstitialReady()) client.ShowInterstitial();
            runner.RunFrames(1);
        }
        runner.RunSeconds(1.0);   // the card's opening animation
        shown = client.isShowing();
        if (!shown) std::printf("the house ad never showed\n");
    };
    const int status = ui_test::DrawWindowShot(shot);
    return status == 0 && !shown ? 1 : status;
}
