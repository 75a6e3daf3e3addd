#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/LocalAdClient.h"
#include "ads/MyAppStart.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "support/TestWorld.h"
#include "tests/ads/AdLogCapture.h"

namespace {
// The service on the world's own local client, as the game runs it.
struct LocalFixture : ::testing::Test {
    testing_support::TestWorld tw;
    AdLogCapture log;
    LocalAdClient* client = nullptr;
    MyAppStart* service = nullptr;

    void Boot(bool houseAd) {
        client = &LocalAdClient::Of(tw.world);
        client->options().houseAd = houseAd;
        service = tw.world.CreateNode("AdService")->AddComponent<MyAppStart>();
        tw.Frames(1);
        log.Clear();
    }
    // One round as the loop runs it: load on leaving the lobby, a round, show after the result.
    void Round(double seconds = 5.0) {
        service->LoadInterstitialButtonClicked();
        tw.Seconds(seconds);
        service->ShowInterstitialButtonClicked();
        tw.Frames(2);
    }
};

const std::string kOfflineFailure =
    "I got InterstitialAdLoadFailedEvent, code: 1002, description : no ad network is reachable: the game is offline";
}  // namespace

TEST_F(LocalFixture, OfflineEveryRoundLogsOneFailedLoadAndSkipsTheShow) {
    Boot(false);
    EXPECT_TRUE(client->started());
    Round();
    Round();
    const std::vector<std::string> round{"LoadInterstitialButtonClicked", kOfflineFailure,
                                         "ShowInterstitialButtonClicked", "AdClient.IsInterstitialReady - False"};
    std::vector<std::string> two = round;
    two.insert(two.end(), round.begin(), round.end());
    EXPECT_EQ(log.service, two);
    EXPECT_EQ(client->card(), nullptr);
}

TEST_F(LocalFixture, CallsReturnAtOnceAndOutcomesArriveInLaterFrames) {
    Boot(true);
    service->LoadInterstitialButtonClicked();
    service->LoadInterstitialButtonClicked();   // a second request while loading adds no second outcome
    EXPECT_EQ(log.service, (std::vector<std::string>{"LoadInterstitialButtonClicked", "LoadInterstitialButtonClicked"}));
    tw.Seconds(0.5);
    EXPECT_FALSE(client->IsInterstitialReady());
    tw.Seconds(0.6);
    EXPECT_TRUE(client->IsInterstitialReady());
    EXPECT_EQ(std::count(log.service.begin(), log.service.end(), "I got InterstitialAdReadyEvent"), 1);
}

TEST_F(LocalFixture, HouseAdCardCoversTheGameAndReportsOpenedShownClickedAndClosed) {
    Boot(true);
    Round();
    ASSERT_NE(client->card(), nullptr);
    EXPECT_FALSE(client->IsInterstitialReady());   // shown once, gone
    // Whatever the game has on screen, a press lands on the card.
    engine::Canvas::UpdateLayout(tw.world);   // a query outside dispatch lays out first
    engine::Node* hit = engine::EventSystem::Of(tw.world).RaycastTop(tw.world, {360.f, 1260.f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent(), client->card());

    engine::Finger finger(tw.world, tw.runner);
    EXPECT_TRUE(finger.Tap(LocalAdClient::kCardBodyName));
    EXPECT_TRUE(finger.Tap(LocalAdClient::kCloseControlName));
    tw.Frames(1);
    EXPECT_EQ(client->card(), nullptr);
    EXPECT_EQ(tw.world.Find(LocalAdClient::kCardName), nullptr);
    EXPECT_EQ(log.service, (std::vector<std::string>{"LoadInterstitialButtonClicked", "I got InterstitialAdReadyEvent",
                                                     "ShowInterstitialButtonClicked", "I got InterstitialAdOpenedEvent",
                                                     "I got InterstitialAdShowSucceededEvent",
                                                     "I got InterstitialAdClickedEvent",
                                                     "I got InterstitialAdClosedEvent"}));
}

TEST_F(LocalFixture, ShowingWithoutAReadyAdFailsAsAnEvent) {
    Boot(true);
    client->ShowInterstitial();   // the service would not, but a client must answer anyone
    tw.Frames(1);
    EXPECT_EQ(log.service, (std::vector<std::string>{
        "I got InterstitialAdShowFailedEvent, code :  1003, description : no interstitial is loaded"}));
}

TEST_F(LocalFixture, ACardTornDownWithTheSceneStillReportsClosed) {
    Boot(true);
    client->options().autoCloseSeconds = 0.f;
    Round();
    tw.world.Destroy(client->card());
    tw.Frames(2);
    EXPECT_FALSE(client->isShowing());
    EXPECT_EQ(log.service.back(), "I got InterstitialAdClosedEvent");
}

TEST_F(LocalFixture, UnattendedRunsCanHaveTheCardCloseItself) {
    Boot(true);
    client->options().autoCloseSeconds = 2.f;
    Round();
    EXPECT_TRUE(client->isShowing());
    tw.Seconds(2.1);
    EXPECT_FALSE(client->isShowing());
    EXPECT_EQ(log.service.back(), "I got InterstitialAdClosedEvent");
}

TEST_F(LocalFixture, ALoadWaitsWhileTheAppIsInTheBackground) {
    Boot(true);
    service->LoadInterstitialButtonClicked();
    engine::Application::SetPaused(tw.world, true);
    tw.Seconds(3.0);
    EXPECT_FALSE(client->IsInterstitialReady());
    engine::Application::SetPaused(tw.world, false);
    tw.Seconds(1.1);
    EXPECT_TRUE(client->IsInterstitialReady());
}

TEST(LocalAdClient, AMalformedKeyIsRefusedWithoutBeingLoggedAndLoadsFail) {
    testing_support::TestWorld tw;
    AdLogCapture log;
    LocalAdClient& client = LocalAdClient::Of(tw.world);
    std::vector<AdError> failures;
    client.events().loadFailed.Subscribe([&](const AdError& e) { failures.push_back(e); });
    client.Start("85460DCZ", {AdUnit::Interstitial});
    client.LoadInterstitial();
    tw.Frames(1);
    EXPECT_FALSE(client.started());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, LocalAdClient::kNotStarted);
    for (const auto& line : log.all) EXPECT_EQ(line.find("85460DCZ"), std::string::npos) << line;
}

TEST(AppKey, TheBuildKeyIsWellFormedAndNoLogLineShowsItWhole) {
    testing_support::TestWorld tw;
    AdLogCapture log;
    EXPECT_TRUE(IsWellFormedAppKey(MyAppStart::appKey));
    tw.world.CreateNode("AdService")->AddComponent<MyAppStart>();
    tw.Frames(1);
    ASSERT_TRUE(LocalAdClient::Of(tw.world).started());
    for (const auto& line : log.all) EXPECT_EQ(line.find(MyAppStart::appKey), std::string::npos) << line;
}

TEST(AppKey, OnlyEightLowercaseHexCharactersPass) {
    struct Case { const char* key; bool ok; };
    for (auto c : {Case{"85460dcd", true}, Case{"00000000", true}, Case{"85460DCD", false}, Case{"85460dc", false},
                   Case{"85460dcd0", false}, Case{"85460dcg", false}, Case{"", false}})
        EXPECT_EQ(IsWellFormedAppKey(c.key), c.ok) << c.key;
    EXPECT_EQ(MaskedAppKey("85460dcd"), "******cd");
    EXPECT_EQ(MaskedAppKey("abcd"), "****");
}
