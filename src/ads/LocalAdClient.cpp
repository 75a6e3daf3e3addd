#include "ads/LocalAdClient.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"

#ifndef SD_HOUSE_AD
#define SD_HOUSE_AD 0
#endif

namespace {
const char* kTag = "[LocalAdClient] ";
const char* OnOff(bool b) { return b ? "on" : "off"; }
}  // namespace

LocalAdClient::Options::Options() : houseAd(SD_HOUSE_AD != 0) {}

LocalAdClient& LocalAdClient::Of(engine::World& world) {
    if (auto* c = world.GetSystem<LocalAdClient>()) return *c;
    return *world.AddSystem<LocalAdClient>(world);
}

LocalAdClient::LocalAdClient(engine::World& world, Options options) : world_(world), options_(options) {}

std::string LocalAdClient::QueryAdvertiserId() {
    // No network, no id: the all-zero id is what platforms hand out when
    // tracking is limited, and it identifies nobody.
    return "00000000-0000-0000-0000-000000000000";
}

void LocalAdClient::CheckIntegration() {
    engine::Log::Info(std::string(kTag) + "integration check: local client, no network adapters, house ad " +
                      OnOff(options_.houseAd) + ", client-side callbacks " + OnOff(clientSideCallbacks_));
}

void LocalAdClient::Start(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    if (started_) {
        engine::Log::Warning(std::string(kTag) + "already started; the second start is ignored");
        return;
    }
    if (!IsWellFormedAppKey(appKey)) {
        // The key itself stays out of the log, even a wrong one.
        engine::Log::Error(std::string(kTag) + "not started: the app key must be 8 lowercase hexadecimal characters");
        return;
    }
    const bool interstitial = std::find(adUnits.begin(), adUnits.end(), AdUnit::Interstitial) != adUnits.end();
    started_ = interstitial;
    engine::Log::Info(std::string(kTag) + (started_ ? "started" : "not started: no interstitial ad unit") +
                      ", app key " + MaskedAppKey(appKey));
}

void LocalAdClient::LoadInterstitial() {
    if (!started_) return Fail(events_.loadFailed, kNotStarted, "the ad client has not been started");
    if (loading_) return;   // the load under way answers for this request too
    if (loaded_) return After(0.f, [this] { events_.ready.Raise(); });
    loading_ = true;
    if (!options_.houseAd) {
        After(options_.offlineSeconds, [this] {
            loading_ = false;
            events_.loadFailed.Raise(AdError{kOffline, "no ad network is reachable: the game is offline"});
        });
        return;
    }
    After(options_.loadSeconds, [this] {
        loading_ = false;
        loaded_ = true;
        events_.ready.Raise();
    });
}

void LocalAdClient::ShowInterstitial() {
    if (showing_) return Fail(events_.showFailed, kAlreadyShowing, "an interstitial is already showing");
    if (!loaded_) return Fail(events_.showFailed, kNothingLoaded, "no interstitial is loaded");
    loaded_ = false;
    showing_ = true;
    After(0.f, [this] {
        OpenCard();
        events_.opened.Raise();
        events_.showSucceeded.Raise();
        if (options_.autoCloseSeconds > 0.f) After(options_.autoCloseSeconds, [this] { Close(); });
    });
}

void LocalAdClient::Close() {
    if (!showing_) return;
    showing_ = false;
    cardBuilt_ = false;
    if (engine::Node* c = card_.get()) world_.Destroy(c);
    card_.reset();
    events_.closed.Raise();
}

void LocalAdClient::ClickCard() {
    if (showing_) events_.clicked.Raise();
}

void LocalAdClient::BeginFrame(engine::World& world) {
    // A card destroyed from outside (a scene teardown) is closed all the same.
    if (showing_ && cardBuilt_ && !card_) {
        cardBuilt_ = false;
        showing_ = false;
        events_.closed.Raise();
    }
    if (paused_) return;
    clock_ += world.deltaTime();
    // Events raised here may schedule more; those wait for a later frame.
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Pending& p) { return p.due > clock_ + 1e-9; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) p.fire();
}

void LocalAdClient::After(float seconds, std::function<void()> fire) {
    pending_.push_back({clock_ + std::max(0.f, seconds), std::move(fire)});
}

void LocalAdClient::Fail(AdEvent<const AdError&>& event, int code, std::string description) {
    After(0.f, [&event, error = AdError{code, std::move(description)}] { event.Raise(error); });
}

void LocalAdClient::OpenCard() {
    engine::Node* card = world_.CreateNode(kCardName);
    card->CreateChild("Title");
    card->CreateChild("Body");
    card->CreateChild("Close");
    card_ = card;
    cardBuilt_ = true;
}
