/*
 * Checks the ad service alone, with a client that only writes down the calls it gets. The fixture
 * puts this client in before the service starts, then each test presses the service's buttons or
 * raises the client's events by hand. Two records are compared: the client's call list shows what
 * the service asked for and in which order, and the captured log shows what it reported. No ad is
 * ever loaded, so readiness is whatever the test sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdClient.h"
#include "ads/MyAppStart.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"
#include "tests/ads/AdLogCapture.h"

namespace {
// Records every call the service makes; the test raises the events.
class RecordingClient : public AdClient {
public:
    // Queries are recorded as well as commands, so a test also notices a readiness check that is
    // missing or made once too often.
    std::vector<std::string> calls;
    // Changed by the tests alone. Showing an ad does not use it up, so it stays true for later
    // shows.
    bool ready = false;
    bool videoReady = false;

    void SetClientSideCallbacks(bool enabled) override {
        calls.push_back(std::string("callbacks ") + (enabled ? "on" : "off"));
    }
    std::string QueryAdvertiserId() override {
        calls.push_back("advertiserId");
        // A fixed id that the startup test expects to find again in the log line.
        return "id-42";
    }
    void CheckIntegration() override { calls.push_back("checkIntegration"); }
    void Start(const std::string& key, const std::vector<AdUnit>& units) override {
        // Takes the number of subscriptions at the moment of the call, which proves that the
        // service subscribed before it started the client. Subscribing afterwards could miss early
        // events.
        calls.push_back("start " + key + " units " + std::to_string(units.size()) + " subscribed " +
                        std::to_string(events_.subscriptions.size()));
    }
    void NotifyPause(bool paused) override { calls.push_back(std::string("pause ") + (paused ? "true" : "false")); }
    void LoadInterstitial() override { calls.push_back("load"); }
    bool IsInterstitialReady() override {
        calls.push_back("ready?");
        return ready;
    }
    void ShowInterstitial() override { calls.push_back("show"); }
    InterstitialEvents& events() override { return events_; }
    void LoadRewardedVideo() override { calls.push_back("video load"); }
    bool IsRewardedVideoReady() override {
        calls.push_back("video ready?");
        return videoReady;
    }
    void ShowRewardedVideo() override { calls.push_back("video show"); }
    RewardedVideoEvents& videoEvents() override { return videoEvents_; }

private:
    InterstitialEvents events_;
    RewardedVideoEvents videoEvents_;
};

struct MyAppStartFixture : ::testing::Test {
    RecordingClient client;   // outlives the world, as a network client outlives the scene
    testing_support::TestWorld tw;
    AdLogCapture log;
    MyAppStart* service = nullptr;

    void SetUp() override {
        engine::Node* n = tw.world.CreateNode("AdService");
        // The node is inactive while the component is added, so the service cannot start before it
        // has the recording client. Switching it on and running one frame then performs the start.
        n->SetActive(false);
        service = n->AddComponent<MyAppStart>();
        service->SetClient(&client);
        n->SetActive(true);
        tw.Frames(1);
    }
};
}   // namespace

TEST_F(MyAppStartFixture, StartSetsUpSubscribesAndStartsTheClientInOrder) {
    EXPECT_EQ(MyAppStart::Instance, service);
    // Built from the running platform and version, so the test holds on any of them.
    const std::string version =
        std::string(engine::Application::platform()) + " version" + engine::Application::version();
    EXPECT_EQ(log.service, (std::vector<std::string>{"MyAppStart Start called", "AdClient.QueryAdvertiserId : id-42",
                                                     "AdClient.CheckIntegration", version, "AdClient.Start"}));
    // The capture sorts lines containing "RewardedVideo" into a list of their own, so this line is
    // absent from the service list above.
    EXPECT_EQ(log.video, (std::vector<std::string>{"LoadRewardedVideo"}));
    // Start comes after all thirteen subscriptions; no interstitial is loaded
    // yet, but a rewarded video is, so that the first reward control finds one.
    EXPECT_EQ(client.calls,
              (std::vector<std::string>{"callbacks on", "advertiserId", "checkIntegration",
                                        "start " + MyAppStart::appKey + " units 2 subscribed 13", "video load"}));
    EXPECT_EQ(client.videoEvents().subscriptions,
              (std::vector<std::string>{"videoReady", "videoLoadFailed", "videoOpened", "videoShowFailed",
                                        "videoRewarded", "videoClosed"}));
    // Seven plain events and six for single instances make the thirteen. The two rewarded events
    // of the interstitial are not among them; the next test raises them to show that nothing
    // answers.
    EXPECT_EQ(client.events().subscriptions,
              (std::vector<std::string>{"ready", "loadFailed", "showSucceeded", "showFailed", "clicked", "opened",
                                        "closed", "readyDemandOnly", "loadFailedDemandOnly", "showFailedDemandOnly",
                                        "clickedDemandOnly", "openedDemandOnly", "closedDemandOnly"}));
}

TEST_F(MyAppStartFixture, EachEventWritesItsOneLineAndRewardedEventsReachNoHandler) {
    // Clears the log but not the client's calls, whose count is checked at the end.
    log.Clear();
    auto& e = client.events();
    const AdError err{508, "no fill"};
    e.ready.Raise();
    e.loadFailed.Raise(err);
    e.showSucceeded.Raise();
    e.showFailed.Raise(err);
    e.clicked.Raise();
    e.opened.Raise();
    e.closed.Raise();
    e.rewarded.Raise();
    e.readyDemandOnly.Raise("7");
    e.loadFailedDemandOnly.Raise("7", err);
    e.showFailedDemandOnly.Raise("7", err);
    e.clickedDemandOnly.Raise("7");
    e.openedDemandOnly.Raise("7");
    e.closedDemandOnly.Raise("7");
    e.rewardedDemandOnly.Raise("7");
    // Fifteen events were raised and thirteen lines are expected: the two rewarded ones leave no
    // trace. The text is compared exactly, including the two spaces before the code in the show
    // failures and the instance id passed along.
    EXPECT_EQ(
        log.service,
        (std::vector<std::string>{
            "I got InterstitialAdReadyEvent", "I got InterstitialAdLoadFailedEvent, code: 508, description : no fill",
            "I got InterstitialAdShowSucceededEvent",
            "I got InterstitialAdShowFailedEvent, code :  508, description : no fill",
            "I got InterstitialAdClickedEvent", "I got InterstitialAdOpenedEvent", "I got InterstitialAdClosedEvent",
            "I got InterstitialAdReadyDemandOnlyEvent for instance: 7",
            "I got InterstitialAdLoadFailedDemandOnlyEvent for instance: 7, error code: 508,error description : no "
            "fill",
            "I got InterstitialAdShowFailedDemandOnlyEvent for instance: 7, error code :  508,error description : no "
            "fill",
            "I got InterstitialAdClickedDemandOnlyEvent for instance: 7",
            "I got InterstitialAdOpenedDemandOnlyEvent for instance: 7",
            "I got InterstitialAdClosedDemandOnlyEvent for instance: 7"}));
    // The five are the calls of the startup: callbacks, advertiser id, integration check, start
    // and video load.
    EXPECT_EQ(client.calls.size(), 5u);   // the handlers ask nothing more of the client
}

TEST_F(MyAppStartFixture, ShowAsksReadinessAndShowsOnlyWhenReady) {
    client.calls.clear();
    log.Clear();
    service->LoadInterstitialButtonClicked();
    service->ShowInterstitialButtonClicked();
    client.ready = true;
    service->ShowInterstitialButtonClicked();
    // The first show asks and stops there, the second asks again and goes through. The answer is
    // not remembered between presses, so an ad that became ready meanwhile is found.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"load", "ready?", "ready?", "show"}));
    EXPECT_EQ(log.service,
              (std::vector<std::string>{"LoadInterstitialButtonClicked", "ShowInterstitialButtonClicked",
                                        "AdClient.IsInterstitialReady - False", "ShowInterstitialButtonClicked"}));
}

TEST_F(MyAppStartFixture, ARewardRunsOnceOnlyForAVideoWatchedToTheEnd) {
    int rewards = 0;
    auto& v = client.videoEvents();
    client.calls.clear();
    log.Clear();
    // Returns false so that the caller knows no reward will follow.
    EXPECT_FALSE(service->ShowRewardedVideoButtonClicked([&] { ++rewards; }));   // none ready: a new load instead
    EXPECT_EQ(client.calls, (std::vector<std::string>{"video ready?", "video load"}));

    client.videoReady = true;
    // All the rewards in this test raise the same counter, so it must stay at 1 from here to the
    // end, whichever request might wrongly pay.
    ASSERT_TRUE(service->ShowRewardedVideoButtonClicked([&] { ++rewards; }));
    v.opened.Raise();
    v.rewarded.Raise();
    v.rewarded.Raise();   // a client that reports twice pays once
    v.closed.Raise();
    EXPECT_EQ(rewards, 1);

    ASSERT_TRUE(service->ShowRewardedVideoButtonClicked([&] { ++rewards; }));
    v.opened.Raise();
    // Closing ends the request and drops its reward. A client therefore has to report the reward
    // before the close for it to count.
    v.closed.Raise();     // closed early
    v.rewarded.Raise();   // a late report belongs to no request
    EXPECT_EQ(rewards, 1);

    ASSERT_TRUE(service->ShowRewardedVideoButtonClicked([&] { ++rewards; }));
    // A failed show ends the request as well, so the report that follows finds no reward to run.
    v.showFailed.Raise(AdError{1004, "busy"});
    v.rewarded.Raise();
    EXPECT_EQ(rewards, 1);

    // Repeated and late reports are still logged, though they pay nothing. A new load follows a
    // refused show and each close, but not the failed show.
    EXPECT_EQ(
        log.video,
        (std::vector<std::string>{
            "ShowRewardedVideoButtonClicked", "AdClient.IsRewardedVideoReady - False", "LoadRewardedVideo",
            "ShowRewardedVideoButtonClicked", "I got RewardedVideoAdOpenedEvent", "I got RewardedVideoAdRewardedEvent",
            "I got RewardedVideoAdRewardedEvent", "I got RewardedVideoAdClosedEvent", "LoadRewardedVideo",
            "ShowRewardedVideoButtonClicked", "I got RewardedVideoAdOpenedEvent", "I got RewardedVideoAdClosedEvent",
            "LoadRewardedVideo", "I got RewardedVideoAdRewardedEvent", "ShowRewardedVideoButtonClicked",
            "I got RewardedVideoAdShowFailedEvent, code :  1004, description : busy",
            "I got RewardedVideoAdRewardedEvent"}));
}

TEST_F(MyAppStartFixture, PauseAndResumeAreLoggedAndReachTheClient) {
    client.calls.clear();
    log.Clear();
    engine::Application::SetPaused(tw.world, true);
    engine::Application::SetPaused(tw.world, false);
    // No frame runs between the two changes, so the service handles each one inside SetPaused and
    // passes it on in the same order.
    EXPECT_EQ(log.service, (std::vector<std::string>{"OnApplicationPause = True", "OnApplicationPause = False"}));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"pause true", "pause false"}));
}

TEST_F(MyAppStartFixture, AClientKeptPastTheServiceNoLongerCallsIntoIt) {
    // The client belongs to the fixture and lives on with its event lists, so the service has to
    // take its handlers out when it is destroyed. A handler left behind would be called on an
    // object that no longer exists.
    tw.world.Destroy(&service->node());
    tw.Frames(1);
    EXPECT_EQ(MyAppStart::Instance, nullptr);
    // Drops what the teardown may have logged, so any line found below could only come from the
    // raised event.
    log.Clear();
    client.events().ready.Raise();
    EXPECT_TRUE(log.service.empty());
}
