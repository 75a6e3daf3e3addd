/*
 * Runs the ad service against the local client in a test world and compares the lines they log,
 * the cards on screen and the rewards paid. Most tests boot the fixture with chosen options, press
 * the service's buttons, let world time pass and then look at the outcome, since the client
 * answers in later frames and not inside the call. The last tests leave the fixture aside and
 * cover the app key: its form, its masking and that it stays out of the log.
 */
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
#include "engine/gui/Text.h"
#include "support/TestWorld.h"
#include "tests/ads/AdLogCapture.h"

namespace {
// The service on the world's own local client, as the game runs it.
struct LocalFixture : ::testing::Test {
    testing_support::TestWorld tw;
    // Declared after the world and so destroyed before it, which keeps the world's teardown out of
    // the capture.
    AdLogCapture log;
    LocalAdClient* client = nullptr;
    MyAppStart* service = nullptr;

    // The options are set before the service exists, because its start in the first frame already
    // begins a video load. Clearing the log afterwards drops the startup lines, so a test sees
    // only what it causes itself.
    void Boot(bool houseAd, bool houseVideo = true) {
        client = &LocalAdClient::Of(tw.world);
        client->options().houseAd = houseAd;
        client->options().houseVideo = houseVideo;
        service = tw.world.CreateNode("AdService")->AddComponent<MyAppStart>();
        tw.Frames(1);
        log.Clear();
    }
    // One round as the loop runs it: load on leaving the lobby, a round, show after the result.
    void Round(double seconds = 5.0) {
        // The default five seconds are well beyond the time a load needs, so its outcome is known
        // before the show. The two frames at the end let the events of the show arrive.
        service->LoadInterstitialButtonClicked();
        tw.Seconds(seconds);
        service->ShowInterstitialButtonClicked();
        tw.Frames(2);
    }
};

const std::string kOfflineFailure =
    "I got InterstitialAdLoadFailedEvent, code: 1002, description : no ad network is reachable: the game is offline";
}   // namespace

TEST_F(LocalFixture, OfflineEveryRoundLogsOneFailedLoadAndSkipsTheShow) {
    Boot(false);
    EXPECT_TRUE(client->started());
    Round();
    Round();
    // The second round must repeat the first line for line: a failed load neither blocks the next
    // one nor leaves anything behind that could be shown.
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
    // Only the two button lines are there so far; no outcome is reported from inside the call.
    EXPECT_EQ(log.service,
              (std::vector<std::string>{"LoadInterstitialButtonClicked", "LoadInterstitialButtonClicked"}));
    // The load is still running after 0.5 seconds and done after 1.1, so a change to the client's
    // load time has to stay between the two.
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
    // The topmost node under the point is a direct child of the card, so the press cannot reach
    // the game below.
    EXPECT_EQ(hit->parent(), client->card());

    engine::Finger finger(tw.world, tw.runner);
    // A tap on the body counts as a click but leaves the card open, or the close control could not
    // be tapped next.
    EXPECT_TRUE(finger.Tap(LocalAdClient::kCardBodyName));
    EXPECT_TRUE(finger.Tap(LocalAdClient::kCloseControlName));
    tw.Frames(1);
    EXPECT_EQ(client->card(), nullptr);
    // The client's pointer and the node itself are checked separately, as a cleared pointer alone
    // would not prove that the card has left the world.
    EXPECT_EQ(tw.world.Find(LocalAdClient::kCardName), nullptr);
    EXPECT_EQ(log.service,
              (std::vector<std::string>{"LoadInterstitialButtonClicked", "I got InterstitialAdReadyEvent",
                                        "ShowInterstitialButtonClicked", "I got InterstitialAdOpenedEvent",
                                        "I got InterstitialAdShowSucceededEvent", "I got InterstitialAdClickedEvent",
                                        "I got InterstitialAdClosedEvent"}));
}

TEST_F(LocalFixture, ShowingWithoutAReadyAdFailsAsAnEvent) {
    Boot(true);
    client->ShowInterstitial();   // the service would not, but a client must answer anyone
    tw.Frames(1);
    // The failure comes as an event one frame later. The two spaces before the code belong to the
    // service's wording for a failed show; its load failure line has one.
    EXPECT_EQ(log.service,
              (std::vector<std::string>{
                  "I got InterstitialAdShowFailedEvent, code :  1003, description : no interstitial is loaded"}));
}

TEST_F(LocalFixture, ACardTornDownWithTheSceneStillReportsClosed) {
    Boot(true);
    client->options().autoCloseSeconds = 0.f;
    Round();
    // Destroys the node directly, without the close control, as a scene change would. The closed
    // event must still come, or whoever waits for the end of the ad would wait on.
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
    // Just over the two seconds set above, with no tap in between.
    tw.Seconds(2.1);
    EXPECT_FALSE(client->isShowing());
    EXPECT_EQ(log.service.back(), "I got InterstitialAdClosedEvent");
}

TEST_F(LocalFixture, HouseVideoShowsItsCloseMarkOnlyAfterTheCountdownAndRewardsOnlyAWatchedVideo) {
    // Switches off the interstitial card only; the house video stays on by default.
    Boot(false);
    engine::Finger finger(tw.world, tw.runner);
    int rewards = 0;
    // Nothing is requested here: the service began this load at its start.
    tw.Seconds(0.6);
    ASSERT_TRUE(client->IsRewardedVideoReady());

    // Closed early (the back key would): no reward.
    ASSERT_TRUE(service->ShowRewardedVideoButtonClicked([&] { ++rewards; }));
    tw.Frames(2);
    ASSERT_NE(client->videoCard(), nullptr);
    EXPECT_EQ(engine::Finger::FindUINode(tw.world, LocalAdClient::kVideoCloseControlName), nullptr);
    // Two seconds are short of the countdown that starts at 5, so this video counts as not
    // watched.
    tw.Seconds(2.0);
    client->CloseVideo();
    tw.Frames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(client->videoCard(), nullptr);

    // Watched to the end: the count reaches zero, the mark appears, closing pays once.
    tw.Seconds(0.6);
    // Ready again without a request from the test, because the service loads the next video as
    // soon as one closes.
    ASSERT_TRUE(service->ShowRewardedVideoButtonClicked([&] { ++rewards; }));
    tw.Frames(2);
    engine::Node* countdown = client->videoCard()->FindInDescendants(LocalAdClient::kVideoCountdownName);
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward in 5");
    // The control does not exist until the count is over, so the tap finds nothing and returns
    // false.
    EXPECT_FALSE(finger.Tap(LocalAdClient::kVideoCloseControlName));
    // Waits by the client's own option, so the wait follows a new length; the "Reward in 5" text
    // above would still need changing.
    tw.Seconds(client->options().videoSeconds);
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "Reward earned!");
    EXPECT_EQ(rewards, 0);   // not before the player closes it
    EXPECT_TRUE(finger.Tap(LocalAdClient::kVideoCloseControlName));
    tw.Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(client->isVideoShowing());
    EXPECT_EQ(tw.world.Find(LocalAdClient::kVideoCardName), nullptr);
    // The list opens with the ready event because Boot cleared the load line before it. Only the
    // second viewing has a rewarded line, and it comes before the closed one.
    EXPECT_EQ(log.video, (std::vector<std::string>{
                             "I got RewardedVideoAdReadyEvent", "ShowRewardedVideoButtonClicked",
                             "I got RewardedVideoAdOpenedEvent", "I got RewardedVideoAdClosedEvent",
                             "LoadRewardedVideo", "I got RewardedVideoAdReadyEvent", "ShowRewardedVideoButtonClicked",
                             "I got RewardedVideoAdOpenedEvent", "I got RewardedVideoAdRewardedEvent",
                             "I got RewardedVideoAdClosedEvent", "LoadRewardedVideo"}));
}

TEST_F(LocalFixture, WithoutTheHouseVideoEveryVideoLoadFailsAsOffline) {
    Boot(false, false);
    tw.Seconds(0.5);
    EXPECT_FALSE(client->IsRewardedVideoReady());
    // The refused show returns false and starts a new load, which explains the second offline line
    // below. The reward fails the test if it ever runs.
    EXPECT_FALSE(service->ShowRewardedVideoButtonClicked([] { FAIL() << "no video, no reward"; }));
    tw.Seconds(0.5);
    EXPECT_EQ(client->videoCard(), nullptr);
    const std::string offline =
        "I got RewardedVideoAdLoadFailedEvent, code: 1002, description : no ad network is reachable: the game is "
        "offline";
    EXPECT_EQ(log.video,
              (std::vector<std::string>{offline, "ShowRewardedVideoButtonClicked",
                                        "AdClient.IsRewardedVideoReady - False", "LoadRewardedVideo", offline}));
}

TEST_F(LocalFixture, ALoadWaitsWhileTheAppIsInTheBackground) {
    Boot(true);
    service->LoadInterstitialButtonClicked();
    engine::Application::SetPaused(tw.world, true);
    // Three seconds would be ample for a load in the foreground. After the return 1.1 seconds are
    // enough, so the load goes on instead of failing.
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
    // The right length, but with capitals and a letter outside the hex digits. The client is used
    // directly here, without the service.
    client.Start("85460DCZ", {AdUnit::Interstitial});
    client.LoadInterstitial();
    tw.Frames(1);
    EXPECT_FALSE(client.started());
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code, LocalAdClient::kNotStarted);
    // Searches every captured line, not just those with the service's tag, as the client's own
    // lines could carry the key too.
    for (const auto& line : log.all) EXPECT_EQ(line.find("85460DCZ"), std::string::npos) << line;
}

TEST(AppKey, TheBuildKeyIsWellFormedAndNoLogLineShowsItWhole) {
    testing_support::TestWorld tw;
    AdLogCapture log;
    EXPECT_TRUE(IsWellFormedAppKey(MyAppStart::appKey));
    tw.world.CreateNode("AdService")->AddComponent<MyAppStart>();
    tw.Frames(1);
    // Without a started client the search below could pass merely because the key was never used.
    ASSERT_TRUE(LocalAdClient::Of(tw.world).started());
    for (const auto& line : log.all) EXPECT_EQ(line.find(MyAppStart::appKey), std::string::npos) << line;
}

TEST(AppKey, OnlyEightLowercaseHexCharactersPass) {
    struct Case {
        const char* key;
        bool ok;
    };
    // The refused keys cover capitals, seven characters, nine characters, a letter past f and an
    // empty key.
    for (auto c : {Case{"85460dcd", true}, Case{"00000000", true}, Case{"85460DCD", false}, Case{"85460dc", false},
                   Case{"85460dcd0", false}, Case{"85460dcg", false}, Case{"", false}})
        EXPECT_EQ(IsWellFormedAppKey(c.key), c.ok) << c.key;
    // Eight characters become six stars and the last two; a key of four is starred completely,
    // since two visible characters would give away half of it.
    EXPECT_EQ(MaskedAppKey("85460dcd"), "******cd");
    EXPECT_EQ(MaskedAppKey("abcd"), "****");
}
