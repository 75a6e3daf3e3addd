/*
 * Connects the game to an ad client and writes a log line for each event it handles. Awake
 * publishes the object as the class's Instance and as the round's RoundAds; Start then fetches the
 * client, subscribes the handlers, starts the client and asks for the first rewarded video, in
 * that order. Interstitial calls keep no state here. A rewarded video does: the show request
 * stores the caller's reward in pendingReward_, the rewarded event takes it out and runs it, and a
 * failed show or a close drops it.
 */
#include "ads/MyAppStart.h"

#include "ads/LocalAdClient.h"
#include "engine/core/Application.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

#ifndef SD_AD_APP_KEY
#error "SD_AD_APP_KEY must come from the build (the CMake cache variable of the same name)"
#endif

MyAppStart* MyAppStart::instance_ = nullptr;
// Bound to instance_ itself, so readers see what Awake and OnDestroy write but cannot assign
// through it.
MyAppStart* const& MyAppStart::Instance = MyAppStart::instance_;
const std::string MyAppStart::appKey = SD_AD_APP_KEY;
const std::string MyAppStart::INTERSTITIAL_INSTANCE_ID = "0";
const char* const MyAppStart::kLogTag = "engine-script: ";

namespace {
void Line(const std::string& text) { engine::Log::Info(MyAppStart::kLogTag + text); }
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}   // namespace

// The first call without a set client fetches the world's LocalAdClient and keeps it in client_.
// Start subscribes to the client returned at that moment, so setting another one afterwards would
// leave the handlers on the earlier client.
AdClient& MyAppStart::client() {
    if (!client_) client_ = &LocalAdClient::Of(world());
    return *client_;
}

// The latest instance wins: a second Awake overwrites both pointers, so OnDestroy compares each
// with this before clearing it.
void MyAppStart::Awake() {
    instance_ = this;
    RoundAds::Instance = this;
}

void MyAppStart::OnDestroy() {
    // A service from an earlier world must not answer for the next one.
    if (instance_ == this) instance_ = nullptr;
    // Compared separately from instance_, because another RoundAds could have taken over this
    // pointer alone.
    if (RoundAds::Instance == this) RoundAds::Instance = nullptr;
}

bool MyAppStart::AdCardShowing() const {
    // Asks the world instead of calling client(), so the query binds no client, and it still
    // reports the local client's cards when SetClient supplied a different one. Without a local
    // client the answer is false.
    const LocalAdClient* local = world().GetSystem<LocalAdClient>();
    return local && (local->isShowing() || local->isVideoShowing());
}

void MyAppStart::Start() {
    AdClient& c = client();
    Line("MyAppStart Start called");
    c.SetClientSideCallbacks(true);
    Line("AdClient.QueryAdvertiserId : " + c.QueryAdvertiserId());
    Line("AdClient.CheckIntegration");
    c.CheckIntegration();
    Line(std::string(engine::Application::platform()) + " version" + engine::Application::version());
    // Subscribed before c.Start, so that events raised while the client starts already reach the
    // handlers.
    Subscribe(c.events(), c.videoEvents());
    Line("AdClient.Start");
    c.Start(appKey, {AdUnit::Interstitial, AdUnit::RewardedVideo});
    LoadRewardedVideo();
}

void MyAppStart::Subscribe(InterstitialEvents& e, RewardedVideoEvents& v) {
    // Handlers reach us through a handle: subscriptions outlive nothing, but a
    // client kept past this behaviour must not call into a destroyed one.
    engine::Handle<MyAppStart> self(this);
    // Turns a member function pointer into a callable that owns a copy of the handle. The generic
    // parameter pack lets one wrapper serve handlers that take nothing, an error, an instance id,
    // or an id and an error; once the handle yields null, the event is dropped.
    auto call = [self](auto method) {
        return [self, method](auto&&... args) {
            if (MyAppStart* s = self.get()) (s->*method)(args...);
        };
    };
    e.ready.Subscribe(call(&MyAppStart::InterstitialAdReadyEvent));
    e.loadFailed.Subscribe(call(&MyAppStart::InterstitialAdLoadFailedEvent));
    e.showSucceeded.Subscribe(call(&MyAppStart::InterstitialAdShowSucceededEvent));
    e.showFailed.Subscribe(call(&MyAppStart::InterstitialAdShowFailedEvent));
    e.clicked.Subscribe(call(&MyAppStart::InterstitialAdClickedEvent));
    e.opened.Subscribe(call(&MyAppStart::InterstitialAdOpenedEvent));
    e.closed.Subscribe(call(&MyAppStart::InterstitialAdClosedEvent));
    e.readyDemandOnly.Subscribe(call(&MyAppStart::InterstitialAdReadyDemandOnlyEvent));
    e.loadFailedDemandOnly.Subscribe(call(&MyAppStart::InterstitialAdLoadFailedDemandOnlyEvent));
    e.showFailedDemandOnly.Subscribe(call(&MyAppStart::InterstitialAdShowFailedDemandOnlyEvent));
    e.clickedDemandOnly.Subscribe(call(&MyAppStart::InterstitialAdClickedDemandOnlyEvent));
    e.openedDemandOnly.Subscribe(call(&MyAppStart::InterstitialAdOpenedDemandOnlyEvent));
    e.closedDemandOnly.Subscribe(call(&MyAppStart::InterstitialAdClosedDemandOnlyEvent));
    v.ready.Subscribe(call(&MyAppStart::RewardedVideoAdReadyEvent));
    v.loadFailed.Subscribe(call(&MyAppStart::RewardedVideoAdLoadFailedEvent));
    v.opened.Subscribe(call(&MyAppStart::RewardedVideoAdOpenedEvent));
    v.showFailed.Subscribe(call(&MyAppStart::RewardedVideoAdShowFailedEvent));
    v.rewarded.Subscribe(call(&MyAppStart::RewardedVideoAdRewardedEvent));
    v.closed.Subscribe(call(&MyAppStart::RewardedVideoAdClosedEvent));
}

void MyAppStart::OnApplicationPause(bool paused) {
    Line(std::string("OnApplicationPause = ") + TrueFalse(paused));
    // Because this goes through client(), a pause arriving before Start would already bind the
    // local client if none was set.
    client().NotifyPause(paused);
}

void MyAppStart::LoadInterstitialButtonClicked() {
    Line("LoadInterstitialButtonClicked");
    client().LoadInterstitial();
}

void MyAppStart::ShowInterstitialButtonClicked() {
    Line("ShowInterstitialButtonClicked");
    // Unlike the rewarded path, a press with nothing ready requests no load; the caller has to ask
    // through LoadInterstitialButtonClicked.
    if (client().IsInterstitialReady()) {
        client().ShowInterstitial();
        return;
    }
    Line("AdClient.IsInterstitialReady - False");
}

void MyAppStart::LoadRewardedVideo() {
    Line("LoadRewardedVideo");
    client().LoadRewardedVideo();
}

bool MyAppStart::IsRewardedVideoReady() { return client().IsRewardedVideoReady(); }

// True means only that the show was requested: a later show failure drops the reward without
// running it. When no video is ready, pendingReward_ is left as it was and onReward is discarded.
bool MyAppStart::ShowRewardedVideoButtonClicked(std::function<void()> onReward) {
    Line("ShowRewardedVideoButtonClicked");
    if (!client().IsRewardedVideoReady()) {
        Line("AdClient.IsRewardedVideoReady - False");
        LoadRewardedVideo();   // a later press may find one
        return false;
    }
    // Stored before the show call, so that an event raised from inside ShowRewardedVideo already
    // finds the reward. It replaces one still pending.
    pendingReward_ = std::move(onReward);
    client().ShowRewardedVideo();
    return true;
}

// --- interstitial event handlers: one line each, nothing else ---------------------------

void MyAppStart::InterstitialAdReadyEvent() { Line("I got InterstitialAdReadyEvent"); }

void MyAppStart::InterstitialAdLoadFailedEvent(const AdError& error) {
    Line("I got InterstitialAdLoadFailedEvent, code: " + std::to_string(error.code) +
         ", description : " + error.description);
}

void MyAppStart::InterstitialAdShowSucceededEvent() { Line("I got InterstitialAdShowSucceededEvent"); }

void MyAppStart::InterstitialAdShowFailedEvent(const AdError& error) {
    Line("I got InterstitialAdShowFailedEvent, code :  " + std::to_string(error.code) +
         ", description : " + error.description);
}

void MyAppStart::InterstitialAdClickedEvent() { Line("I got InterstitialAdClickedEvent"); }
void MyAppStart::InterstitialAdOpenedEvent() { Line("I got InterstitialAdOpenedEvent"); }
void MyAppStart::InterstitialAdClosedEvent() { Line("I got InterstitialAdClosedEvent"); }
void MyAppStart::InterstitialAdRewardedEvent() { Line("I got InterstitialAdRewardedEvent"); }

// The demand-only handlers add the instance id to the line, so that the events of different
// instances can be told apart in the log.
void MyAppStart::InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId) {
    Line("I got InterstitialAdReadyDemandOnlyEvent for instance: " + instanceId);
}

void MyAppStart::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error) {
    Line("I got InterstitialAdLoadFailedDemandOnlyEvent for instance: " + instanceId +
         ", error code: " + std::to_string(error.code) + ",error description : " + error.description);
}

void MyAppStart::InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error) {
    Line("I got InterstitialAdShowFailedDemandOnlyEvent for instance: " + instanceId +
         ", error code :  " + std::to_string(error.code) + ",error description : " + error.description);
}

void MyAppStart::InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId) {
    Line("I got InterstitialAdClickedDemandOnlyEvent for instance: " + instanceId);
}

void MyAppStart::InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId) {
    Line("I got InterstitialAdOpenedDemandOnlyEvent for instance: " + instanceId);
}

void MyAppStart::InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId) {
    Line("I got InterstitialAdClosedDemandOnlyEvent for instance: " + instanceId);
}

void MyAppStart::InterstitialAdRewardedDemandOnlyEvent(const std::string& instanceId) {
    Line("I got InterstitialAdRewardedDemandOnlyEvent for instance: " + instanceId);
}

// --- rewarded video handlers: a line each; the reward runs at most once -----------------

void MyAppStart::RewardedVideoAdReadyEvent() { Line("I got RewardedVideoAdReadyEvent"); }

// A failed load is not retried here; the next request comes from a show press that finds no video,
// or from a close.
void MyAppStart::RewardedVideoAdLoadFailedEvent(const AdError& error) {
    Line("I got RewardedVideoAdLoadFailedEvent, code: " + std::to_string(error.code) +
         ", description : " + error.description);
}

void MyAppStart::RewardedVideoAdOpenedEvent() { Line("I got RewardedVideoAdOpenedEvent"); }

void MyAppStart::RewardedVideoAdShowFailedEvent(const AdError& error) {
    Line("I got RewardedVideoAdShowFailedEvent, code :  " + std::to_string(error.code) +
         ", description : " + error.description);
    // Dropped without being run, so a later video's rewarded event cannot pay out for this failed
    // one.
    pendingReward_ = nullptr;
}

// Has to arrive before the closed event, which empties pendingReward_; in the other order the
// reward would be lost.
void MyAppStart::RewardedVideoAdRewardedEvent() {
    Line("I got RewardedVideoAdRewardedEvent");
    // Taken before the call: a reward that asks for another video must not
    // find this one still pending.
    std::function<void()> reward = std::move(pendingReward_);
    // A moved-from std::function is valid but its content is unspecified, so it is emptied
    // explicitly.
    pendingReward_ = nullptr;
    // Empty when the caller passed no callback or the event comes a second time for the same
    // video; then just the log line is written.
    if (reward) reward();
}

void MyAppStart::RewardedVideoAdClosedEvent() {
    Line("I got RewardedVideoAdClosedEvent");
    pendingReward_ = nullptr;   // closed before the end: nothing is earned
    LoadRewardedVideo();        // the next reward control finds one ready
}
