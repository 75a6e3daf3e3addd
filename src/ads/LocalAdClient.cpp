/*
 * Plays an ad network's part inside the game, for interstitials and rewarded videos alike. Load
 * and show calls set state flags and queue their outcome with After; BeginFrame advances a
 * foreground clock and fires what has fallen due, so those outcomes arrive in a later frame and
 * not inside the call. Closing or clicking a card raises its events directly. Each kind of ad goes
 * from loading to loaded to showing on its own flags, but a card of either kind blocks showing
 * another. Loads need a successful Start first, and each show uses up one load.
 */
#include "ads/LocalAdClient.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/PanelKit.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

#ifndef SD_HOUSE_AD
// Applies when the build sets no value: interstitial loads then fail as offline, unless the
// options are changed at run time.
#define SD_HOUSE_AD 0
#endif
#ifndef SD_HOUSE_VIDEO
#define SD_HOUSE_VIDEO 1
#endif

namespace {
const char* kTag = "[LocalAdClient] ";
const char* OnOff(bool b) { return b ? "on" : "off"; }

// A white disc with a soft edge, made once.
engine::SpritePtr Disc() {
    // Built on the first call and shared by every disc afterwards; the colour comes from each
    // Image, so one white sprite serves them all.
    static engine::SpritePtr disc = [] {
        auto s = std::make_shared<engine::Sprite>();
        const int n = 256;   // the island is drawn 440 units wide: a smaller disc shows a blurred rim
        s->path = "Ads/HouseAd/Disc";
        s->width = s->height = n;
        s->rgba.resize(size_t(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = x + 0.5f - n / 2.f, dy = y + 0.5f - n / 2.f;
                // Opacity is the distance to the rim in pixels, clamped to 0..1, which leaves a
                // rim about one pixel soft. At x = 255, y = 128 the distance from the centre is
                // about 127.5, so a is about 0.5 and the alpha byte 127; the corners get 0.
                const float a = std::clamp(n / 2.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                unsigned char* p = &s->rgba[(size_t(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(a * 255.f);
            }
        return engine::SpritePtr(s);
    }();
    return disc;
}
}   // namespace

LocalAdClient::Options::Options() : houseAd(SD_HOUSE_AD != 0), houseVideo(SD_HOUSE_VIDEO != 0) {}

// A client added here starts with the default options; callers change them afterwards through
// options().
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
                      OnOff(options_.houseAd) + ", house video " + OnOff(options_.houseVideo) +
                      ", client-side callbacks " + OnOff(clientSideCallbacks_));
}

// A refused start leaves started_ false, so a later call with a good key can still succeed. Once
// started, the ad units can't be changed.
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
    rewardedUnit_ = std::find(adUnits.begin(), adUnits.end(), AdUnit::RewardedVideo) != adUnits.end();
    // The interstitial unit alone decides this: a list with just RewardedVideo counts as not
    // started, and video loads then fail with kNotStarted as well.
    started_ = interstitial;
    engine::Log::Info(std::string(kTag) + (started_ ? "started" : "not started: no interstitial ad unit") +
                      (rewardedUnit_ ? " with rewarded videos" : "") + ", app key " + MaskedAppKey(appKey));
}

void LocalAdClient::LoadInterstitial() {
    if (!started_) return Fail(events_.loadFailed, kNotStarted, "the ad client has not been started");
    if (loading_) return;   // the load under way answers for this request too
    // An ad still waiting to be shown answers a new load with another ready event, without loading
    // again.
    if (loaded_) return After(0.f, [this] { events_.ready.Raise(); });
    loading_ = true;
    if (!options_.houseAd) {
        After(options_.offlineSeconds, [this] {
            // Cleared before the event is raised, so that a handler which asks for another load at
            // once isn't taken for part of this one.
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

// Needs no check of started_, since loaded_ can only become true through a load that passed it.
void LocalAdClient::ShowInterstitial() {
    if (AnyCardShowing()) return Fail(events_.showFailed, kAlreadyShowing, "an interstitial is already showing");
    if (!loaded_) return Fail(events_.showFailed, kNothingLoaded, "no interstitial is loaded");
    loaded_ = false;
    // Set at once although the card is built in a later frame, so a second show in between fails
    // with kAlreadyShowing. Until then cardBuilt_ stays false, which keeps BeginFrame from taking
    // the missing card for a destroyed one.
    showing_ = true;
    After(0.f, [this] {
        OpenCard();
        events_.opened.Raise();
        events_.showSucceeded.Raise();
        if (options_.autoCloseSeconds > 0.f) After(options_.autoCloseSeconds, [this] { Close(); });
    });
}

void LocalAdClient::LoadRewardedVideo() {
    if (!started_ || !rewardedUnit_)
        return Fail(videoEvents_.loadFailed, kNotStarted, "the ad client has not been started for rewarded videos");
    if (videoLoading_) return;
    if (videoLoaded_) return After(0.f, [this] { videoEvents_.ready.Raise(); });
    videoLoading_ = true;
    // Read once and captured, so the delay and the outcome agree even if the option changes while
    // the load is under way.
    const bool house = options_.houseVideo;
    After(house ? options_.videoLoadSeconds : options_.offlineSeconds, [this, house] {
        videoLoading_ = false;
        if (!house)
            return videoEvents_.loadFailed.Raise(AdError{kOffline, "no ad network is reachable: the game is offline"});
        videoLoaded_ = true;
        videoEvents_.ready.Raise();
    });
}

void LocalAdClient::ShowRewardedVideo() {
    if (AnyCardShowing()) return Fail(videoEvents_.showFailed, kAlreadyShowing, "an advertisement is already showing");
    if (!videoLoaded_) return Fail(videoEvents_.showFailed, kNothingLoaded, "no rewarded video is loaded");
    videoLoaded_ = false;
    videoShowing_ = true;
    // Cleared for each show; a reward earned with the previous video would otherwise count for
    // this one.
    videoWatched_ = false;
    After(0.f, [this] {
        // Counted from the frame that opens the card, not from the call: opened at clock 12.0 with
        // 5 seconds to run, the countdown ends at 17.0.
        videoEnd_ = clock_ + options_.videoSeconds;
        OpenVideoCard();
        videoEvents_.opened.Raise();
    });
}

// All showing state is cleared before the events go out, so a handler can ask for the next video,
// and a second call returns without raising anything. The rewarded event comes before closed, as
// subscribers are promised.
void LocalAdClient::CloseVideo() {
    if (!videoShowing_) return;
    videoShowing_ = false;
    videoCardBuilt_ = false;
    if (engine::Node* c = videoCard_.get()) world_.Destroy(c);
    videoCard_.reset();
    if (videoWatched_) videoEvents_.rewarded.Raise();
    videoEvents_.closed.Raise();
}

// The flag makes a repeated call harmless, such as an automatic close after the player has already
// pressed the control: closed is raised once per card.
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
    if (videoShowing_ && videoCardBuilt_ && !videoCard_) {
        videoWatched_ = false;   // torn down unfinished or not, nobody closed it: no reward
        CloseVideo();
    }
    // While paused the clock stands still and queued outcomes wait. The checks for destroyed cards
    // above run regardless.
    if (paused_) return;
    clock_ += world.deltaTime();
    // Events raised here may schedule more; those wait for a later frame.
    std::vector<Pending> due;
    // Entries not yet due stay in front, and both groups keep their queue order. Those due in the
    // same frame therefore fire in the order they were queued, not by due time. The 1e-9 absorbs
    // rounding in the summed frame times.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Pending& p) { return p.due > clock_ + 1e-9; });
    std::move(split, pending_.end(), std::back_inserter(due));
    // The due entries leave the queue before any of them fires, because a handler may call After
    // and so grow pending_.
    pending_.erase(split, pending_.end());
    for (auto& p : due) p.fire();
    TickVideo();
}

// Negative delays count as zero, and even a zero delay waits for BeginFrame to go through the
// queue.
void LocalAdClient::After(float seconds, std::function<void()> fire) {
    pending_.push_back({clock_ + std::max(0.f, seconds), std::move(fire)});
}

// The event is captured by reference and must outlive the queued entry, as this client's own
// events do; the error is stored in the closure by value.
void LocalAdClient::Fail(AdEvent<const AdError&>& event, int code, std::string description) {
    After(0.f, [&event, error = AdError{code, std::move(description)}] { event.Raise(error); });
}

namespace {
using namespace engine;

// A tinted copy of the white disc; drawn only, never pressed.
Node* DiscOf(Node& parent, const char* name, glm::vec2 size, glm::vec2 at, glm::vec4 color) {
    Node* n = kit::Place(parent, name, kit::kCentre, at, size);
    auto* img = n->AddComponent<Image>();
    img->sprite = Disc();
    img->color = color;
    img->raycastTarget = false;
    return n;
}

// Its own canvas above every panel, with a backdrop that takes the presses,
// so nothing under the card reacts while it is up.
Node* NewCard(World& world, const char* name) {
    Node* card = world.CreateNode(name);
    card->AddComponent<Canvas>()->sortingOrder = LocalAdClient::kCardSortingOrder;
    Rect(*card);
    Node* backdrop = card->CreateChild("Backdrop");
    Rect(*backdrop).SetStretch();
    backdrop->AddComponent<Image>()->color = {0.02f, 0.05f, 0.12f, 0.86f};
    return card;
}

// A little island from the disc tinted sand and grass.
Node* Island(Node& body, glm::vec2 at) {
    // The grass is a child of the sand, and the sand is returned so that callers place their cars
    // relative to the island.
    Node* sand = DiscOf(body, "Island", {440.f, 300.f}, at, {0.98f, 0.86f, 0.55f, 1.f});
    DiscOf(*sand, "Grass", {330.f, 210.f}, {0.f, 12.f}, {0.42f, 0.78f, 0.33f, 1.f});
    return sand;
}

Node* CloseMark(Node& card, const char* name, std::function<void()> close) {
    Node* mark = kit::Place(card, name, kit::kCentre, {270.f, 500.f}, {96.f, 96.f});
    mark->AddComponent<Image>()->color = {0.95f, 0.3f, 0.3f, 1.f};
    mark->AddComponent<Button>()->onClick.AddListener(std::move(close));
    kit::TextBox(*mark, "X", "X", 56, {96.f, 96.f}, {0.f, 0.f}, kit::kWhite);
    return mark;
}

constexpr glm::vec4 kTitleYellow{1.f, 0.93f, 0.2f, 1.f};
}   // namespace

void LocalAdClient::OpenCard() {
    Node* card = NewCard(world_, kCardName);
    Node* body = kit::Place(*card, kCardBodyName, kit::kCentre, {0.f, -20.f}, {600.f, 880.f});
    body->AddComponent<Image>()->color = {0.13f, 0.55f, 0.86f, 1.f};
    // A tap on the body reports a click and leaves the card open.
    body->AddComponent<Button>()->onClick.AddListener([this] { ClickCard(); });
    Node* sand = Island(*body, {0.f, 40.f});
    DiscOf(*sand, "CarA", {56.f, 56.f}, {-90.f, 30.f}, {0.95f, 0.3f, 0.3f, 1.f});
    DiscOf(*sand, "CarB", {56.f, 56.f}, {70.f, 60.f}, {1.f, 0.8f, 0.1f, 1.f});
    DiscOf(*sand, "CarC", {56.f, 56.f}, {20.f, -40.f}, {0.6f, 0.35f, 0.95f, 1.f});
    kit::TextBox(*body, "Title", "ARENA MODE", 72, {560.f, 110.f}, {0.f, 330.f}, kTitleYellow);
    kit::TextBox(*body, "Pitch", "60 seconds. Lives to spare.\nTop the knock-out board!", 36, {540.f, 130.f},
                 {0.f, -190.f}, kit::kWhite)
        ->wrap = true;
    kit::TextBox(*body, "Hint", "Tap ARENA in the lobby to play", 28, {540.f, 60.f}, {0.f, -330.f},
                 {0.85f, 0.95f, 1.f, 1.f});
    CloseMark(*card, kCloseControlName, [this] { Close(); });

    EventSystem::Of(world_);   // the close control must be pressable even in a scene without other UI
    card_ = card;
    // Set together with card_: from here on an empty handle while showing_ is true means the card
    // was destroyed from outside.
    cardBuilt_ = true;
}

// The house video: two cars chasing round an island while the countdown
// runs; the close mark stays hidden until it has run out.
void LocalAdClient::OpenVideoCard() {
    Node* card = NewCard(world_, kVideoCardName);
    Node* body = kit::Place(*card, "HouseVideoBody", kit::kCentre, {0.f, -20.f}, {600.f, 880.f});
    body->AddComponent<Image>()->color = {0.1f, 0.42f, 0.74f, 1.f};
    Node* sand = Island(*body, {0.f, 60.f});
    DiscOf(*sand, "Chaser", {56.f, 56.f}, {0.f, 0.f}, {0.95f, 0.3f, 0.3f, 1.f});
    DiscOf(*sand, "Runner", {56.f, 56.f}, {0.f, 0.f}, {1.f, 0.8f, 0.1f, 1.f});
    kit::TextBox(*body, "Title", "SPLASH DERBY", 72, {560.f, 110.f}, {0.f, 330.f}, kTitleYellow);
    kit::TextBox(*body, "Pitch", "Bump them all into the sea!", 36, {540.f, 80.f}, {0.f, -170.f}, kit::kWhite)->wrap =
        true;
    kit::TextBox(*body, kVideoCountdownName, "", 40, {540.f, 70.f}, {0.f, -300.f}, kit::kWhite);
    // TickVideo finds this mark by its name and activates it when the countdown ends.
    CloseMark(*card, kVideoCloseControlName, [this] { CloseVideo(); })->SetActive(false);

    EventSystem::Of(world_);
    videoCard_ = card;
    videoCardBuilt_ = true;
    // No countdown value is negative, so the TickVideo call below always writes the label, and the
    // card never appears with it blank.
    videoShownCount_ = -1;
    TickVideo();
}

// The countdown runs on the client's own clock, so it stands still while the
// app is in the background: a video is not watched by leaving the game.
void LocalAdClient::TickVideo() {
    engine::Node* card = videoCard_.get();
    if (!videoShowing_ || !card) return;
    const float t = float(clock_);
    // Both cars follow the same ellipse at 1.6 radians a second, a lap in about 3.9 seconds, with
    // the runner 0.9 radians ahead.
    if (engine::Node* chaser = card->FindInDescendants("Chaser"))
        Rect(*chaser).SetAnchoredPosition({150.f * std::cos(1.6f * t), 90.f * std::sin(1.6f * t)});
    if (engine::Node* runner = card->FindInDescendants("Runner"))
        Rect(*runner).SetAnchoredPosition({150.f * std::cos(1.6f * t + 0.9f), 90.f * std::sin(1.6f * t + 0.9f)});

    // Rounded up, so 4.7 seconds left shows 5, and 0 is reached only when the time is really over.
    // Taking off 1e-9 keeps a rounding remainder from adding a second.
    const int left = std::max(0, int(std::ceil(videoEnd_ - clock_ - 1e-9)));
    // Past this point the code runs once per displayed second, so the label isn't rewritten each
    // frame and the final step happens once.
    if (left == videoShownCount_) return;
    videoShownCount_ = left;
    engine::Node* countdown = card->FindInDescendants(kVideoCountdownName);
    auto* text = countdown ? countdown->GetComponent<engine::Text>() : nullptr;
    if (left > 0) {
        if (text) text->SetText("Reward in " + std::to_string(left));
        return;
    }
    // CloseVideo reads this to decide on the reward, so it is set even if the label is missing.
    // With a countdown of 0 seconds this is reached while the card is being opened.
    videoWatched_ = true;
    if (text) text->SetText("Reward earned!");
    if (engine::Node* close = card->FindInDescendants(kVideoCloseControlName)) close->SetActive(true);
}
