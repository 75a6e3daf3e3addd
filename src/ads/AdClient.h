#pragma once
// The ad network client as the game sees it: exactly the calls the ad service
// makes and the interstitial and rewarded-video events it can subscribe to. Implementations:
// LocalAdClient (offline, with an optional house ad) and test doubles.
// Every call returns at once; outcomes arrive later, only as events.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A failure reported by the client: a code and a text for people.
struct AdError {
    std::int32_t code = 0;
    std::string description;
};

enum class AdUnit { Interstitial, RewardedVideo };

// One event of the client. Subscription is permanent for the run; handlers
// run in subscription order.
template <class... Args>
class AdEvent {
public:
    AdEvent(const char* name, std::vector<std::string>* journal) : name_(name), journal_(journal) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    void Subscribe(std::function<void(Args...)> handler) {
        handlers_.push_back(std::move(handler));
        if (journal_) journal_->push_back(name_);
    }
    void Raise(Args... args) const {
        // A handler that subscribes more (none of ours does) waits for the next raise.
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) handlers_[i](args...);
    }
    size_t subscriberCount() const { return handlers_.size(); }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::vector<std::string>* journal_;
    std::vector<std::function<void(Args...)>> handlers_;
};

// The interstitial events a client raises. The demand-only events carry the
// instance id the client was asked about (or chose itself).
struct InterstitialEvents {
    std::vector<std::string> subscriptions;   // event names in the order they were subscribed to
    using InstanceId = const std::string&;

    AdEvent<> ready{"ready", &subscriptions};
    AdEvent<const AdError&> loadFailed{"loadFailed", &subscriptions};
    AdEvent<> showSucceeded{"showSucceeded", &subscriptions};
    AdEvent<const AdError&> showFailed{"showFailed", &subscriptions};
    AdEvent<> clicked{"clicked", &subscriptions};
    AdEvent<> opened{"opened", &subscriptions};
    AdEvent<> closed{"closed", &subscriptions};
    AdEvent<> rewarded{"rewarded", &subscriptions};
    AdEvent<InstanceId> readyDemandOnly{"readyDemandOnly", &subscriptions};
    AdEvent<InstanceId, const AdError&> loadFailedDemandOnly{"loadFailedDemandOnly", &subscriptions};
    AdEvent<InstanceId, const AdError&> showFailedDemandOnly{"showFailedDemandOnly", &subscriptions};
    AdEvent<InstanceId> clickedDemandOnly{"clickedDemandOnly", &subscriptions};
    AdEvent<InstanceId> openedDemandOnly{"openedDemandOnly", &subscriptions};
    AdEvent<InstanceId> closedDemandOnly{"closedDemandOnly", &subscriptions};
    AdEvent<InstanceId> rewardedDemandOnly{"rewardedDemandOnly", &subscriptions};
};

// The rewarded video's events. `rewarded` comes only for a video watched to
// the end, just before `closed`; a video closed early raises `closed` alone.
struct RewardedVideoEvents {
    std::vector<std::string> subscriptions;   // event names in the order they were subscribed to

    AdEvent<> ready{"videoReady", &subscriptions};
    AdEvent<const AdError&> loadFailed{"videoLoadFailed", &subscriptions};
    AdEvent<> opened{"videoOpened", &subscriptions};
    AdEvent<const AdError&> showFailed{"videoShowFailed", &subscriptions};
    AdEvent<> rewarded{"videoRewarded", &subscriptions};
    AdEvent<> closed{"videoClosed", &subscriptions};
};

class AdClient {
public:
    virtual ~AdClient() = default;

    virtual void SetClientSideCallbacks(bool enabled) = 0;   // set before Start
    virtual std::string QueryAdvertiserId() = 0;             // only logged by the game
    virtual void CheckIntegration() = 0;                     // the client reports the result itself
    virtual void Start(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;   // once
    virtual void NotifyPause(bool paused) = 0;   // true: the app went to the background
    virtual void LoadInterstitial() = 0;         // outcome: ready or loadFailed
    virtual bool IsInterstitialReady() = 0;      // a loaded interstitial can be shown now
    virtual void ShowInterstitial() = 0;         // outcome: opened, showSucceeded, closed, or showFailed
    virtual InterstitialEvents& events() = 0;
    virtual void LoadRewardedVideo() = 0;      // outcome: ready or loadFailed
    virtual bool IsRewardedVideoReady() = 0;   // a loaded video can be shown now
    virtual void ShowRewardedVideo() = 0;      // outcome: opened, rewarded if watched, closed; or showFailed
    virtual RewardedVideoEvents& videoEvents() = 0;
};

// An app key is 8 lowercase hexadecimal characters.
bool IsWellFormedAppKey(const std::string& key);
// The key as logs may show it: all but its last two characters hidden.
std::string MaskedAppKey(const std::string& key);
