// The round loop with the ad service on the local client: the interstitial
// lines of each round in their order, and a loop that never waits for an ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/LocalAdClient.h"
#include "ads/MyAppStart.h"
#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace {

using game_test::GameFixture;

struct AdLines {
    std::vector<std::string> lines;
    int id;
    AdLines()
        : id(engine::Log::AddCallback([this](const std::string& m, const std::string&, engine::LogLevel) {
              const std::string tag = MyAppStart::kLogTag;
              // The rewarded video keeps its own lines (loads at start and after each video).
              if (m.rfind(tag, 0) == 0 && m.find("RewardedVideo") == std::string::npos)
                  lines.push_back(m.substr(tag.size()));
          })) {}
    ~AdLines() { engine::Log::RemoveCallback(id); }
};

LocalAdClient& AddAdService(GameFixture& f, bool houseAd) {
    LocalAdClient& client = LocalAdClient::Of(f.world);
    client.options().houseAd = houseAd;
    f.mainScene->CreateChild("MyAppStart")->AddComponent<MyAppStart>();
    f.Frame();
    return client;
}

// From the lobby through a won round to the next lobby; true when each step came.
bool PlayOneRound(GameFixture& f) {
    f.PressPlay();
    if (!f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0)) return false;
    f.gm->DebugVictory();
    if (!f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0)) return false;
    f.PressContinue();
    return f.RunUntil([&] { return f.gm->gameState == GameStateWaiting; }, 2.0);
}

}   // namespace

TEST(RoundLoopAds, OfflineEachRoundLogsTheLoadItsFailureThenTheShowAndNotReady) {
    GameFixture f;
    AdLines ads;
    AddAdService(f, false);
    ads.lines.clear();
    ASSERT_TRUE(PlayOneRound(f));
    ASSERT_TRUE(PlayOneRound(f));
    const std::vector<std::string> round{"LoadInterstitialButtonClicked",
                                         "I got InterstitialAdLoadFailedEvent, code: 1002, description : no ad network "
                                         "is reachable: the game is offline",
                                         "ShowInterstitialButtonClicked", "AdClient.IsInterstitialReady - False"};
    std::vector<std::string> two = round;
    two.insert(two.end(), round.begin(), round.end());
    EXPECT_EQ(ads.lines, two);
}

TEST(RoundLoopAds, TheLoopGoesOnWhileTheLoadIsPendingAndWhileTheCardIsUp) {
    GameFixture f;
    AdLines ads;
    LocalAdClient& client = AddAdService(f, true);
    ads.lines.clear();
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return !ads.lines.empty(); }, 5.0));
    EXPECT_EQ(f.gm->gameState, GameStateReadying);   // the countdown began in the frame of the request
    EXPECT_EQ(ads.lines.size(), 1u);                 // while the outcome is still on its way
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    f.gm->DebugVictory();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
    f.PressContinue();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateWaiting; }, 2.0));
    f.Frame();
    EXPECT_TRUE(client.isShowing());   // the lobby is back without waiting for the close
    EXPECT_EQ(ads.lines.back(), "I got InterstitialAdShowSucceededEvent");
    client.Close();
    EXPECT_EQ(ads.lines.back(), "I got InterstitialAdClosedEvent");
}
