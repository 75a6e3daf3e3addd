#pragma once
// The game's one link to the ad network client: starts it, logs every
// interstitial event it reports, and offers the round loop a load request and
// a show-if-ready. Nothing in the game waits for an interstitial or reacts to
// one; its handlers only write a log line. Rewarded videos are kept loaded
// (at start and after each one closes) and shown on request; the request's
// reward runs once, only for a video watched to the end. Pause and resume of
// the app reach the client. The round reaches it only as its RoundAds.
#include <functional>
#include <string>

#include "ads/AdClient.h"
#include "engine/core/Behaviour.h"
#include "game/RoundAds.h"

class MyAppStart : public engine::Behaviour, public RoundAds {
public:
    static MyAppStart* const& Instance;   // the one ad service, set at creation
    static const std::string appKey;      // from the build setting SD_AD_APP_KEY
    static const std::string INTERSTITIAL_INSTANCE_ID;
    static const char* const kLogTag;   // begins every line this service writes

    void LoadInterstitialButtonClicked() override;   // returns at once; the outcome is only logged
    void ShowInterstitialButtonClicked() override;   // shows the interstitial if one is ready, else logs that it is not
    bool AdCardShowing() const override;             // the world's local client shows a card
    // Shows a rewarded video if one is ready (true) and runs onReward once if
    // it is watched to the end; false, with a new load requested, when none is.
    bool ShowRewardedVideoButtonClicked(std::function<void()> onReward);
    bool IsRewardedVideoReady();

    // The client to talk to; before the start step. Without one the world's
    // LocalAdClient serves. Not owned: it must outlive this behaviour.
    void SetClient(AdClient* client) { client_ = client; }
    AdClient& client();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    static MyAppStart* instance_;

    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void InterstitialAdRewardedEvent();   // never subscribed
    void InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error);
    void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error);
    void InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdRewardedDemandOnlyEvent(const std::string& instanceId);   // never subscribed
    void RewardedVideoAdReadyEvent();
    void RewardedVideoAdLoadFailedEvent(const AdError& error);
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdShowFailedEvent(const AdError& error);
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdClosedEvent();

    void Subscribe(InterstitialEvents& events, RewardedVideoEvents& videoEvents);
    void LoadRewardedVideo();

    AdClient* client_ = nullptr;
    std::function<void()> pendingReward_;   // the shown video's reward, until it is earned or the video closes
};
