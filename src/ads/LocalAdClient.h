#pragma once
// The ad client this build ships: no ad network is reachable, so a load fails
// with a code and a description after a moment, as a real client does when
// the phone is offline. With the house ad on, a load succeeds after a short
// delay instead, and showing it puts a full-screen card over the game (it
// promotes the arena mode) until its close control is pressed; the card
// raises opened, show-succeeded and closed like a network's advertisement.
// Rewarded videos: with the house video on (the default) a load succeeds and
// showing puts up a full-screen card that counts down a few seconds before
// its close mark appears; closing it then earns the reward. With it off,
// every video load fails as offline.
// A world system, so it keeps time with the frames and stops while the app
// is in the background.
#include <functional>
#include <string>
#include <vector>

#include "ads/AdClient.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

class LocalAdClient : public AdClient, public engine::WorldSystem {
public:
    // Error codes of this client (a network would have its own).
    static constexpr int kNotStarted = 1001;
    static constexpr int kOffline = 1002;
    static constexpr int kNothingLoaded = 1003;
    static constexpr int kAlreadyShowing = 1004;

    struct Options {
        bool houseAd;                    // default from the build (SD_HOUSE_AD)
        bool houseVideo;                 // default from the build (SD_HOUSE_VIDEO)
        float videoLoadSeconds = 0.5f;   // until a house video is ready
        float videoSeconds = 5.f;        // the house video's countdown before its close mark shows
        float loadSeconds = 1.0f;        // until a house ad is ready
        float offlineSeconds = 0.2f;     // until an offline load reports its failure
        float autoCloseSeconds =
            0.f;   // > 0: a shown card closes itself (unattended runs); 0: only its control closes it
        Options();
    };

    static LocalAdClient& Of(engine::World& world);   // adds itself on first use
    LocalAdClient(engine::World& world, Options options = Options());

    // AdClient
    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
    std::string QueryAdvertiserId() override;
    void CheckIntegration() override;
    void Start(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void NotifyPause(bool paused) override { paused_ = paused; }
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return loaded_ && !showing_; }
    void ShowInterstitial() override;
    InterstitialEvents& events() override { return events_; }
    void LoadRewardedVideo() override;
    bool IsRewardedVideoReady() override { return videoLoaded_ && !videoShowing_; }
    void ShowRewardedVideo() override;
    RewardedVideoEvents& videoEvents() override { return videoEvents_; }

    Options& options() { return options_; }
    bool started() const { return started_; }
    bool isShowing() const { return showing_; }
    engine::Node* card() const { return card_.get(); }   // the shown card, nullptr when none
    void Close();                                        // what the card's close control does
    void ClickCard();                                    // what a tap on the card's body does
    bool isVideoShowing() const { return videoShowing_; }
    engine::Node* videoCard() const { return videoCard_.get(); }   // the shown video card, nullptr when none
    bool videoWatched() const { return videoWatched_; }            // the shown video's countdown has run out
    void CloseVideo();   // what the video card's close mark does; early (from code), no reward

    static constexpr const char* kCardName = "HouseAdCard";
    static constexpr const char* kCloseControlName = "HouseAdClose";
    static constexpr const char* kCardBodyName = "HouseAdBody";
    static constexpr int kCardSortingOrder = 1000;   // above every panel
    static constexpr const char* kVideoCardName = "HouseVideoCard";
    static constexpr const char* kVideoCloseControlName = "HouseVideoClose";
    static constexpr const char* kVideoCountdownName = "HouseVideoCountdown";

protected:
    void BeginFrame(engine::World& world) override;

private:
    struct Pending {
        double due;
        std::function<void()> fire;
    };
    void After(float seconds, std::function<void()> fire);
    void Fail(AdEvent<const AdError&>& event, int code, std::string description);
    void OpenCard();
    void OpenVideoCard();
    void TickVideo();
    bool AnyCardShowing() const { return showing_ || videoShowing_; }

    engine::World& world_;
    Options options_;
    InterstitialEvents events_;
    std::vector<Pending> pending_;
    double clock_ = 0.0;   // seconds the app has been in the foreground
    bool clientSideCallbacks_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool cardBuilt_ = false;
    engine::NodeHandle card_;
    RewardedVideoEvents videoEvents_;
    bool rewardedUnit_ = false;
    bool videoLoading_ = false;
    bool videoLoaded_ = false;
    bool videoShowing_ = false;
    bool videoWatched_ = false;
    bool videoCardBuilt_ = false;
    double videoEnd_ = 0.0;
    int videoShownCount_ = -1;   // the countdown's last drawn whole second
    engine::NodeHandle videoCard_;
};
