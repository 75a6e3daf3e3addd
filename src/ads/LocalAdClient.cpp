#include "ads/LocalAdClient.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

#ifndef SD_HOUSE_AD
#define SD_HOUSE_AD 0
#endif

namespace {
const char* kTag = "[LocalAdClient] ";
const char* OnOff(bool b) { return b ? "on" : "off"; }

// A white disc with a soft edge, made once.
engine::SpritePtr Disc() {
    static engine::SpritePtr disc = [] {
        auto s = std::make_shared<engine::Sprite>();
        const int n = 256;   // the island is drawn 440 units wide: a smaller disc shows a blurred rim
        s->path = "Ads/HouseAd/Disc";
        s->width = s->height = n;
        s->rgba.resize(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = x + 0.5f - n / 2.f, dy = y + 0.5f - n / 2.f;
                const float a = std::clamp(n / 2.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                unsigned char* p = &s->rgba[(size_t(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(a * 255.f);
            }
        return engine::SpritePtr(s);
    }();
    return disc;
}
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
    using namespace engine;
    // Its own canvas above every panel, with a backdrop that takes the
    // presses, so nothing under the card reacts while it is up.
    Node* card = world_.CreateNode(kCardName);
    card->AddComponent<Canvas>()->sortingOrder = kCardSortingOrder;
    Rect(*card);
    auto element = [](Node& parent, const char* name, glm::vec2 size, glm::vec2 position) {
        Node* n = parent.CreateChild(name);
        RectTransform& r = Rect(*n);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        return n;
    };
    auto label = [&](Node& parent, const char* name, const std::string& text, int size, glm::vec2 box, glm::vec2 at,
                     glm::vec4 color) {
        auto* t = element(parent, name, box, at)->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = color;
    };

    Node* backdrop = card->CreateChild("Backdrop");
    Rect(*backdrop).SetStretch();
    backdrop->AddComponent<Image>()->color = {0.02f, 0.05f, 0.12f, 0.86f};

    Node* body = element(*card, kCardBodyName, {600.f, 880.f}, {0.f, -20.f});
    body->AddComponent<Image>()->color = {0.13f, 0.55f, 0.86f, 1.f};
    body->AddComponent<Button>()->onClick.AddListener([this] { ClickCard(); });
    // A little island with three cars on it, from one white disc tinted.
    auto disc = [&](Node& parent, const char* name, glm::vec2 size, glm::vec2 at, glm::vec4 color) {
        Node* n = element(parent, name, size, at);
        auto* img = n->AddComponent<Image>();
        img->sprite = Disc();
        img->color = color;
        img->raycastTarget = false;
        return n;
    };
    Node* sand = disc(*body, "Island", {440.f, 300.f}, {0.f, 40.f}, {0.98f, 0.86f, 0.55f, 1.f});
    disc(*sand, "Grass", {330.f, 210.f}, {0.f, 12.f}, {0.42f, 0.78f, 0.33f, 1.f});
    disc(*sand, "CarA", {56.f, 56.f}, {-90.f, 30.f}, {0.95f, 0.3f, 0.3f, 1.f});
    disc(*sand, "CarB", {56.f, 56.f}, {70.f, 60.f}, {1.f, 0.8f, 0.1f, 1.f});
    disc(*sand, "CarC", {56.f, 56.f}, {20.f, -40.f}, {0.6f, 0.35f, 0.95f, 1.f});
    label(*body, "Title", "ARENA MODE", 72, {560.f, 110.f}, {0.f, 330.f}, {1.f, 0.93f, 0.2f, 1.f});
    label(*body, "Pitch", "60 seconds. Lives to spare.\nTop the knock-out board!", 36, {540.f, 130.f}, {0.f, -190.f},
          {1.f, 1.f, 1.f, 1.f});
    label(*body, "Hint", "Tap ARENA in the lobby to play", 28, {540.f, 60.f}, {0.f, -330.f}, {0.85f, 0.95f, 1.f, 1.f});

    Node* close = element(*card, kCloseControlName, {96.f, 96.f}, {270.f, 500.f});
    close->AddComponent<Image>()->color = {0.95f, 0.3f, 0.3f, 1.f};
    close->AddComponent<Button>()->onClick.AddListener([this] { Close(); });
    label(*close, "X", "X", 56, {96.f, 96.f}, {0.f, 0.f}, {1.f, 1.f, 1.f, 1.f});

    EventSystem::Of(world_);   // the close control must be pressable even in a scene without other UI
    card_ = card;
    cardBuilt_ = true;
}
