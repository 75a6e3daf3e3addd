// The screens' layouts, on the 720 x 1280 portrait canvas. Controls are big
// (at least 96 units tall), texts large and outlined so they read over the
// bright arena; cards are white with rounded corners over a dimmed backdrop.
#include "content/UiPanels.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "content/PixelCanvas.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Outline.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "game/PlayerEvent.h"
#include "ui/ArenaListUI.h"
#include "ui/ArenaResult.h"
#include "ui/ArenaScoreUI.h"
#include "ui/HUDUI.h"
#include "ui/PauseUI.h"
#include "ui/ReadyingUI.h"
#include "ui/ResultUI.h"
#include "ui/ReviveTimeUI.h"
#include "ui/RewardADUI.h"
#include "ui/ScoreUI.h"
#include "ui/SettingUI.h"
#include "ui/SteerHintUI.h"
#include "ui/TouchIgnore.h"
#include "ui/UIManager.h"
#include "ui/VictoryUI.h"
#include "ui/WaitingUI.h"

namespace content {
namespace {

using engine::Node;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;

// --- palette -----------------------------------------------------------------
constexpr vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr vec4 kInk{0.16f, 0.2f, 0.33f, 1.f};          // dark blue-grey for text on white cards
constexpr vec4 kDim{0.05f, 0.08f, 0.18f, 0.55f};       // backdrop behind dialogs
constexpr vec4 kClear{1.f, 1.f, 1.f, 0.f};
constexpr vec4 kOutline{0.08f, 0.12f, 0.3f, 0.85f};

const char* const kCard = "UI/Panel/card";
const char* const kPill = "UI/Panel/pill";
const char* const kNight = "UI/Panel/night";
const char* const kField = "UI/Panel/field";
const char* const kRow = "UI/Panel/row";
const char* const kRowSelf = "UI/Panel/row_self";
const char* const kBanner = "UI/Panel/banner";
const char* const kGreen = "UI/Panel/btn_green";
const char* const kOrange = "UI/Panel/btn_orange";
const char* const kBlue = "UI/Panel/btn_blue";
const char* const kPink = "UI/Panel/btn_pink";
const char* const kGrey = "UI/Panel/btn_grey";
const char* const kRound = "UI/Panel/btn_round";
const char* const kShakeOff = "UI/Setting/shake_off";
const char* const kShakeOn = "UI/Setting/shake_on";
const char* const kSpinner = "UI/Panel/spinner";
const char* const kCheck = "UI/Panel/success";
const char* const kCross = "UI/Panel/fail";
const char* const kHand = "UI/Panel/hand";

// --- sprites -------------------------------------------------------------------
Rgba Darker(Rgba c, float k) {
    return Rgba{std::uint8_t(c.r * k), std::uint8_t(c.g * k), std::uint8_t(c.b * k), c.a};
}

void ButtonSprite(PixelCanvas& c, Rgba body) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.08f}, {a, 1.f}, 0.42f, Darker(body, 0.72f));
    c.RoundedRect({0.f, 0.f}, {a, 0.9f}, 0.42f, body);
    c.RoundedRect({0.14f, 0.1f}, {a - 0.14f, 0.38f}, 0.14f, Rgba{255, 255, 255, 70});
}

// Drawn at the aspect it is shown at, so stretching keeps the corners round.
void PlateSprite(PixelCanvas& c, Rgba fill, Rgba border, float radius, float edge = 0.06f) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.f}, {a, 1.f}, radius, border);
    c.RoundedRect({edge, edge}, {a - edge, 1.f - edge}, radius - edge, fill);
}

void ToggleSprite(PixelCanvas& c, bool on) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.f}, {a, 1.f}, 0.5f, on ? Hex(0x3DD68C) : Hex(0xB8C0CC));
    c.Disc({on ? a - 0.5f : 0.5f, 0.5f}, 0.4f, Hex(0xFFFFFF));
}

void SpinnerSprite(PixelCanvas& c) {
    for (int i = 0; i < 8; ++i) {
        const float t = float(i) / 8.f * 6.2831853f;
        c.Disc({0.5f + 0.36f * std::sin(t), 0.5f - 0.36f * std::cos(t)}, 0.05f + 0.008f * float(i),
               Rgba{255, 255, 255, std::uint8_t(80 + 22 * i)});
    }
}

void MarkSprite(PixelCanvas& c, bool success) {
    c.Disc({0.5f, 0.5f}, 0.48f, success ? Hex(0x3DD68C) : Hex(0xFF5A5F));
    if (success) {
        c.Band({0.28f, 0.52f}, {0.44f, 0.68f}, 0.06f, Hex(0xFFFFFF));
        c.Band({0.44f, 0.68f}, {0.74f, 0.34f}, 0.06f, Hex(0xFFFFFF));
    } else {
        c.Band({0.32f, 0.32f}, {0.68f, 0.68f}, 0.06f, Hex(0xFFFFFF));
        c.Band({0.68f, 0.32f}, {0.32f, 0.68f}, 0.06f, Hex(0xFFFFFF));
    }
}

// A pointing hand, finger up, white with a dark rim so it reads over sand and sea.
void HandSprite(PixelCanvas& c) {
    auto hand = [&c](float in, Rgba colour) {
        c.RoundedRect({0.31f + in, 0.03f + in}, {0.49f - in, 0.62f}, 0.09f - in, colour);        // finger
        c.RoundedRect({0.14f + in, 0.42f + in}, {0.70f - in, 0.97f - in}, 0.17f - in, colour);   // palm
        c.RoundedRect({0.02f + in, 0.52f + in}, {0.26f, 0.66f - in}, 0.07f - in * 0.5f, colour); // thumb
    };
    hand(0.f, Hex(0x1E2A55));
    hand(0.035f, Hex(0xFFFFFF));
}

void RegisterPanelSprites() {
    if (engine::Resources::LoadSprite(kCard)) return;   // registered once per run
    auto put = [](const char* path, int w, int h, std::function<void(PixelCanvas&)> draw) {
        engine::Resources::RegisterSprite(path, LazySprite(path, w, h, std::move(draw)));
    };
    put(kCard, 256, 256, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFFFFFF), Hex(0xBFD4FF), 0.12f); });
    // The arena report's tall panel, at the aspect it is shown at (660 x 980).
    put(kNight, 264, 392, [](PixelCanvas& c) { PlateSprite(c, Hex(0x22306A), Hex(0x5B8CFF), 0.07f, 0.03f); });
    put(kPill, 192, 64, [](PixelCanvas& c) { PlateSprite(c, Rgba{20, 40, 90, 160}, Rgba{20, 40, 90, 160}, 0.5f); });
    put(kField, 320, 80, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFFFFFF), Hex(0xBFD4FF), 0.4f); });
    put(kRow, 600, 62, [](PixelCanvas& c) { PlateSprite(c, Rgba{255, 255, 255, 40}, Rgba{255, 255, 255, 40}, 0.5f); });
    // A yellow ring finds the player's row at a glance; the blue inside keeps its yellow texts readable.
    put(kRowSelf, 600, 62, [](PixelCanvas& c) { PlateSprite(c, Hex(0x3F55C8), Hex(0xFFE604), 0.5f, 0.09f); });
    // Flat with a gold rim, so the praise does not read as a button to press.
    put(kBanner, 330, 90, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFF9F1C), Hex(0xFFE066), 0.3f, 0.08f); });
    const std::pair<const char*, Rgba> buttons[] = {{kGreen, Hex(0x3DD68C)}, {kOrange, Hex(0xFF9F1C)}, {kBlue, Hex(0x3A86FF)},
                                                    {kPink, Hex(0xFF5D8F)}, {kGrey, Hex(0xA7B0BE)}};
    for (const auto& button : buttons) {
        const Rgba body = button.second;   // clang 14 lets no lambda capture a structured binding
        put(button.first, 240, 96, [body](PixelCanvas& c) { ButtonSprite(c, body); });
    }
    put(kRound, 128, 128, [](PixelCanvas& c) { PlateSprite(c, Hex(0xFFFFFF), Hex(0x3A86FF), 0.5f); });
    put(kShakeOff, 160, 80, [](PixelCanvas& c) { ToggleSprite(c, false); });
    put(kShakeOn, 160, 80, [](PixelCanvas& c) { ToggleSprite(c, true); });
    put(kSpinner, 96, 96, SpinnerSprite);
    put(kCheck, 128, 128, [](PixelCanvas& c) { MarkSprite(c, true); });
    put(kCross, 128, 128, [](PixelCanvas& c) { MarkSprite(c, false); });
    put(kHand, 128, 160, HandSprite);
}

// --- building blocks -------------------------------------------------------------
// A node placed by one anchor point (fractions of the parent, y up) with an
// offset and a size in canvas units.
Node* Place(Node& parent, const std::string& name, vec2 anchor, vec2 offset, vec2 size) {
    Node* n = parent.CreateChild(name);
    auto& rt = engine::Rect(*n);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(offset);
    return n;
}

Node* Stretch(Node& parent, const std::string& name) {
    Node* n = parent.CreateChild(name);
    engine::Rect(*n).SetStretch();
    return n;
}

engine::Image* Img(Node& n, const char* sprite, vec4 colour = kWhite) {
    auto* image = n.AddComponent<engine::Image>();
    image->sprite = sprite ? engine::Resources::LoadSprite(sprite) : nullptr;
    image->color = colour;
    return image;
}

engine::Text* Label(Node& n, const std::string& text, int size, vec4 colour = kWhite,
                    TextAnchor align = TextAnchor::MiddleCenter, bool outline = true) {
    auto* t = n.AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = align;
    t->wrap = false;
    if (outline) {
        auto* o = n.AddComponent<engine::Outline>();
        o->effectColor = kOutline;
        o->effectDistance = {2.f, -2.f};
    }
    return t;
}

// Names of up to 16 characters in a row's slot: smaller rather than over the
// next column, and cut with "…" only below the smallest size still read on a phone.
engine::Text* FitToWidth(engine::Text* t, int minSize) {
    t->bestFit = true;
    t->minFontSize = minSize;
    return t;
}

// A text that fills its parent.
engine::Text* Caption(Node& parent, const std::string& text, int size, vec4 colour = kWhite) {
    Node* n = Stretch(parent, "Text");
    return Label(*n, text, size, colour);
}

engine::Button* Btn(Node& parent, const std::string& name, vec2 anchor, vec2 offset, vec2 size, const char* sprite,
                    const std::string& label, int fontSize = 44) {
    Node* n = Place(parent, name, anchor, offset, size);
    Img(*n, sprite);
    if (!label.empty()) Caption(*n, label, fontSize);
    auto* button = n->AddComponent<engine::Button>();
    button->clickSound = "Sound/Click";
    return button;
}

template <class T>
void OnClick(engine::Button* button, T* target, void (T::*action)()) {
    engine::Handle<T> h(target);
    button->onClick.AddListener([h, action] {
        if (T* t = h.get()) (t->*action)();
    });
}

Node* CanvasRoot(Node& root, int sortingOrder) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    engine::Rect(root);
    return &root;
}

// A full-screen dimmed backdrop that takes every press (so nothing under a
// dialog reacts) and a white card on it.
Node* DialogCard(Node& root, vec2 size, vec2 offset = {0.f, 0.f}) {
    Img(*Stretch(root, "Backdrop"), nullptr, kDim);
    Node* card = Place(root, "Card", {0.5f, 0.5f}, offset, size);
    Img(*card, kCard);
    return card;
}

// --- panels -------------------------------------------------------------------------
void BuildWaiting(Node& root) {
    CanvasRoot(root, 0);
    auto* ui = root.AddComponent<WaitingUI>();

    // Top bar: ranking on the left, coins and settings on the right.
    Node* levelBox = Place(root, "levelBox", {0.f, 1.f}, {200.f, -90.f}, {360.f, 120.f});
    Img(*levelBox, kPill);
    Node* levelImage = Place(*levelBox, "levelImage", {0.f, 0.5f}, {62.f, 0.f}, {100.f, 100.f});
    Img(*levelImage, "UI/Wating/ranklevel_1")->preserveAspect = true;
    Node* levelText = Place(*levelBox, "levelText", {0.f, 0.5f}, {230.f, 0.f}, {230.f, 90.f});
    Label(*levelText, "", 40, kWhite, TextAnchor::MiddleLeft);

    Node* coinBox = Place(root, "coinBox", {1.f, 1.f}, {-190.f, -90.f}, {240.f, 96.f});
    Img(*coinBox, kPill);
    Img(*Place(*coinBox, "Icon", {0.f, 0.5f}, {48.f, 0.f}, {72.f, 72.f}), "UI/Common/jinbi");
    Node* coinObj = Place(*coinBox, "coinObj", {0.f, 0.5f}, {165.f, 0.f}, {140.f, 80.f});
    Label(*coinObj, "0", 44, kWhite, TextAnchor::MiddleLeft);

    engine::Button* setBtn = Btn(root, "setBtn", {1.f, 1.f}, {-70.f, -210.f}, {104.f, 104.f}, kRound, "SET", 30);
    setBtn->node().FindInDescendants("Text")->GetComponent<engine::Text>()->color = kInk;
    setBtn->node().FindInDescendants("Text")->GetComponent<engine::Outline>()->SetEnabled(false);

    // The player's name under the top bar.
    Node* nameInput = Place(root, "nameInput", {0.5f, 1.f}, {0.f, -230.f}, {400.f, 96.f});
    Img(*nameInput, kField);
    auto* field = nameInput->AddComponent<engine::InputField>();
    Node* nameText = Stretch(*nameInput, "Text");
    field->textComponent = Label(*nameText, "", 44, kInk, TextAnchor::MiddleCenter, false);
    Node* namePlaceholder = Stretch(*nameInput, "Placeholder");
    field->placeholder = Label(*namePlaceholder, "Your name", 40, vec4(kInk.r, kInk.g, kInk.b, 0.4f),
                               TextAnchor::MiddleCenter, false);
    field->characterLimit = 16;

    // The car model arrows, either side of the car in the middle of the screen.
    Btn(root, "skinLeftBtn", {0.f, 0.5f}, {80.f, 40.f}, {112.f, 112.f}, kRound, "<", 60)
        ->node().FindInDescendants("Text")->GetComponent<engine::Text>()->color = kInk;
    Btn(root, "skinRightBtn", {1.f, 0.5f}, {-80.f, 40.f}, {112.f, 112.f}, kRound, ">", 60)
        ->node().FindInDescendants("Text")->GetComponent<engine::Text>()->color = kInk;

    // The arena entry area: hidden by the lobby itself at creation.
    Node* arenaObj = Place(root, "arenaObj", {0.5f, 0.5f}, {0.f, 250.f}, {300.f, 80.f});
    Img(*arenaObj, kPill);

    // Bottom: play, then arena and garage side by side.
    // Low enough that the car in the middle of the screen stays in view.
    Node* bottom = Place(root, "bottomPannel", {0.5f, 0.f}, {0.f, 210.f}, {720.f, 420.f});
    Btn(*bottom, "playBtn", {0.5f, 0.f}, {0.f, 250.f}, {460.f, 136.f}, kGreen, "PLAY", 72);
    OnClick(Btn(*bottom, "ArenaPlayAction", {0.5f, 0.f}, {-170.f, 96.f}, {300.f, 112.f}, kOrange, "ARENA"), ui,
            &WaitingUI::ArenaPlayAction);
    OnClick(Btn(*bottom, "PickCar", {0.5f, 0.f}, {170.f, 96.f}, {300.f, 112.f}, kBlue, "GARAGE"), ui,
            &WaitingUI::PickCar);
    engine::Button* removeAd = Btn(*bottom, "removeAdBtn", {0.5f, 0.f}, {0.f, 30.f}, {200.f, 70.f}, kGrey, "NO ADS", 28);
    removeAd->node().SetActive(false);   // nothing is sold, so the control is not offered

    // The flying coin, hidden until a coin change is shown.
    Node* coinFly = Place(root, "animationCoinBox", {0.5f, 0.5f}, {0.f, 0.f}, {96.f, 96.f});
    Img(*coinFly, "UI/Common/jinbi");
    Node* coinLabel = Place(*coinFly, "animationCoin", {0.5f, 0.f}, {0.f, -30.f}, {200.f, 60.f});
    Label(*coinLabel, "", 44, vec4(1.f, 0.85f, 0.2f, 1.f));
    coinFly->SetActive(false);

    ui->playBtn = root.FindInDescendants("playBtn");
    ui->removeAdBtn = &removeAd->node();
    ui->setBtn = &setBtn->node();
    ui->levelBox = levelBox;
    ui->levelText = levelText;
    ui->levelImage = levelImage;
    ui->nameInput = nameInput;
    ui->bottomPannel = bottom;
    ui->arenaObj = arenaObj;
    ui->coinBox = coinBox;
    ui->coinObj = coinObj;
    ui->skinLeftBtn = root.FindInDescendants("skinLeftBtn");
    ui->skinRightBtn = root.FindInDescendants("skinRightBtn");
    ui->animationCoinBox = coinFly;
    ui->animationCoin = coinLabel;
}

void BuildReadying(Node& root) {
    CanvasRoot(root, 2);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<ReadyingUI>();
    Node* text = Place(root, "textObj", {0.5f, 0.5f}, {0.f, 120.f}, {700.f, 220.f});
    Label(*text, "READY?", 140, vec4(1.f, 0.9f, 0.2f, 1.f));
    text->GetComponent<engine::Outline>()->effectDistance = {5.f, -5.f};
    ui->textObj = text;
    ui->bottomPannel = Place(root, "bottomPannel", {0.5f, 0.f}, {0.f, 100.f}, {720.f, 200.f});
}

void BuildScore(Node& root) {
    CanvasRoot(root, 4);   // above a result screen's backdrop, which it stands beside
    root.AddComponent<TouchIgnore>();   // the steering surface below takes the drags
    auto* ui = root.AddComponent<ScoreUI>();

    Node* kills = Place(root, "killBox", {0.5f, 1.f}, {0.f, -80.f}, {240.f, 84.f});
    Img(*kills, kPill);
    Node* score = Stretch(*kills, "scoreNode");
    Label(*score, "kill: 0", 42);

    // Side by side with the kill box in the arena: a gap between the three boxes.
    Node* lifeBox = Place(root, "lifeGameBoxObject", {0.f, 1.f}, {125.f, -80.f}, {210.f, 84.f});
    Img(*lifeBox, kPill);
    Node* life = Stretch(*lifeBox, "lifeNode");
    Label(*life, "life: 0", 40);

    Node* timeBox = Place(root, "timeStringObject", {1.f, 1.f}, {-120.f, -80.f}, {180.f, 84.f});
    Img(*timeBox, kPill);
    Node* time = Stretch(*timeBox, "timeObject");
    Label(*time, "0", 48, vec4(1.f, 0.9f, 0.3f, 1.f));

    ui->scoreNode = score;
    ui->lifeGameBoxObject = lifeBox;
    ui->lifeNode = life;
    ui->timeObject = time;
    ui->timeStringObject = timeBox;
}

void ScoreRow(Node& parent, const std::string& name, float y) {
    // Wide enough for "10." and a long driver's name before the kill count.
    Node* row = Place(parent, name, {1.f, 1.f}, {-165.f, y}, {310.f, 64.f});
    Img(*row, "UI/Common/round_bg1");
    // No outline: the player's row writes dark red on its light background.
    // The name ends short of the two-digit kill count and shrinks to stay there.
    FitToWidth(Label(*Place(*row, "Name", {0.f, 0.5f}, {131.f, 0.f}, {226.f, 60.f}), "1.-", 30, kWhite,
                     TextAnchor::MiddleLeft, false),
               18);
    Label(*Place(*row, "Kill", {1.f, 0.5f}, {-50.f, 0.f}, {60.f, 60.f}), "0", 34, kWhite, TextAnchor::MiddleRight,
          false);
}

void BuildArenaScore(Node& root) {
    CanvasRoot(root, 1);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<ArenaScoreUI>();

    Node* timeBox = Place(root, "timeBox", {0.f, 1.f}, {150.f, -70.f}, {260.f, 80.f});
    Img(*timeBox, kPill);
    Node* time = Stretch(*timeBox, "timeObj");
    Label(*time, "Time: 60", 40, vec4(1.f, 0.9f, 0.3f, 1.f));
    Node* lifeBox = Place(root, "lifeBox", {0.f, 1.f}, {150.f, -160.f}, {260.f, 80.f});
    Img(*lifeBox, kPill);
    Node* life = Stretch(*lifeBox, "lifeObj");
    Label(*life, "life: 0", 40);

    ScoreRow(root, "top1Obj", -60.f);
    ScoreRow(root, "top2Obj", -130.f);
    ScoreRow(root, "top3Obj", -200.f);
    ScoreRow(root, "topSelfObj", -280.f);

    ui->timeObj = time;
    ui->lifeObj = life;
    ui->top1Obj = root.Find("top1Obj");
    ui->top2Obj = root.Find("top2Obj");
    ui->top3Obj = root.Find("top3Obj");
    ui->topSelfObj = root.Find("topSelfObj");
}

void BuildVictory(Node& root) {
    CanvasRoot(root, 2);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<VictoryUI>();
    Node* banner = Place(root, "Banner", {0.5f, 0.5f}, {0.f, 260.f}, {660.f, 180.f});
    Img(*banner, kBanner);
    Node* tip = Stretch(*banner, "victoryTipNode");
    Label(*tip, "", 46);
    ui->victoryTipNode = tip;
}

Node* CoinIcon(Node& parent, vec2 anchor, vec2 offset, vec4 countColour = kInk) {
    Node* icon = Place(parent, "iconObj", anchor, offset, {200.f, 80.f});
    // Coin and count sit as a pair about the icon's middle for a three-figure pay.
    Img(*Place(*icon, "Coin", {0.f, 0.5f}, {60.f, 0.f}, {72.f, 72.f}), "UI/Common/jinbi");
    Label(*Place(*icon, "Count", {0.f, 0.5f}, {150.f, 0.f}, {110.f, 70.f}), "0", 44, countColour, TextAnchor::MiddleLeft, false);
    return icon;
}

void BuildResult(Node& root) {
    CanvasRoot(root, 3);
    auto* ui = root.AddComponent<ResultUI>();
    Node* card = DialogCard(root, {600.f, 420.f}, {0.f, 140.f});

    Node* scorePannel = Place(*card, "scorePannel", {0.5f, 1.f}, {0.f, -190.f}, {540.f, 320.f});
    Label(*Place(*scorePannel, "RankCaption", {0.25f, 1.f}, {0.f, -40.f}, {260.f, 60.f}), "Rank", 36, kInk,
          TextAnchor::MiddleCenter, false);
    Node* rank = Place(*scorePannel, "rankText", {0.25f, 0.5f}, {0.f, -20.f}, {260.f, 200.f});
    Label(*rank, "1", 150, vec4(1.f, 0.62f, 0.1f, 1.f));
    Label(*Place(*scorePannel, "KillCaption", {0.75f, 1.f}, {0.f, -40.f}, {260.f, 60.f}), "Kills", 36, kInk,
          TextAnchor::MiddleCenter, false);
    Node* kill = Place(*scorePannel, "killText", {0.75f, 0.5f}, {0.f, -20.f}, {260.f, 200.f});
    Label(*kill, "0", 150, vec4(0.23f, 0.53f, 1.f, 1.f));
    Node* killer = Place(*card, "killerText", {0.5f, 0.f}, {0.f, 40.f}, {500.f, 50.f});
    Label(*killer, "", 30, kInk, TextAnchor::MiddleCenter, false);
    Node* scroll = Place(*card, "scrollContent", {0.5f, 0.f}, {0.f, 40.f}, {500.f, 10.f});

    Node* icon = CoinIcon(*card, {0.5f, 0.f}, {0.f, 40.f});
    Node* bottom = Place(root, "bottomPannel", {0.5f, 0.f}, {0.f, 200.f}, {720.f, 300.f});
    engine::Button* reward = Btn(*bottom, "rewardAdBtn", {0.5f, 1.f}, {0.f, -60.f}, {320.f, 100.f}, kOrange, "BONUS", 40);
    engine::Button* cont = Btn(*bottom, "continueBtn", {0.5f, 0.f}, {0.f, 90.f}, {440.f, 140.f}, kGreen, "CONTINUE", 60);
    OnClick(reward, ui, &ResultUI::RewardAction);
    OnClick(cont, ui, &ResultUI::ContinueAction);

    ui->continueBtn = &cont->node();
    ui->rewardAdBtn = &reward->node();
    ui->rankText = rank;
    ui->killText = kill;
    ui->killerText = killer;
    ui->scorePannel = scorePannel;
    ui->scrollContent = scroll;
    ui->bottomPannel = bottom;
    ui->iconObj = icon;
}

void BuildArenaResult(Node& root) {
    CanvasRoot(root, 3);
    auto* ui = root.AddComponent<ArenaResult>();
    Img(*Stretch(root, "Backdrop"), nullptr, kDim);
    Node* panel = Place(root, "pannelObj", {0.5f, 0.5f}, {0.f, -60.f}, {660.f, 980.f});
    Img(*panel, kNight);
    // Stretched across the panel: the screen sizes only its height.
    Node* scroll = panel->CreateChild("scrollContent");
    auto& scrollRect = engine::Rect(*scroll);
    scrollRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    scrollRect.SetPivot({0.5f, 1.f});
    scrollRect.SetSizeDelta({0.f, 0.f});
    scrollRect.SetAnchoredPosition({0.f, -50.f});   // clear of the panel's border
    auto* grid = scroll->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {600.f, 62.f};
    grid->spacing = {0.f, 6.f};
    grid->padding = {30.f, 30.f, 0.f, 0.f};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    Node* killer = Place(*panel, "killerObj", {0.5f, 0.f}, {0.f, 260.f}, {500.f, 50.f});
    killer->SetActive(false);
    Node* icon = CoinIcon(*panel, {0.5f, 0.f}, {0.f, 220.f}, kWhite);
    engine::Button* reward = Btn(*panel, "rewardAdBtn", {0.5f, 0.f}, {-150.f, 90.f}, {260.f, 110.f}, kOrange, "BONUS", 38);
    engine::Button* cont = Btn(*panel, "continueBtn", {0.5f, 0.f}, {140.f, 90.f}, {300.f, 120.f}, kGreen, "CONTINUE", 44);
    OnClick(reward, ui, &ArenaResult::RewardAction);
    OnClick(cont, ui, &ArenaResult::ContinueAction);

    ui->pannelObj = panel;
    ui->scrollContent = scroll;
    ui->killerObj = killer;
    ui->continueBtn = &cont->node();
    ui->rewardAdBtn = &reward->node();
    ui->iconObj = icon;
}

void BuildReportItem(Node& root) {
    engine::Rect(root).SetSizeDelta({600.f, 62.f});
    Img(*Stretch(root, "Row"), kRow);
    Img(*Stretch(root, "Bg"), kRowSelf);   // the player's row only
    Label(*Place(root, "Rank", {0.f, 0.5f}, {50.f, 0.f}, {80.f, 56.f}), "1", 36);
    Img(*Place(root, "Country", {0.f, 0.5f}, {140.f, 0.f}, {66.f, 44.f}), nullptr);
    FitToWidth(Label(*Place(root, "Name", {0.f, 0.5f}, {330.f, 0.f}, {300.f, 56.f}), "", 34, kWhite, TextAnchor::MiddleLeft),
               20);
    Label(*Place(root, "Killed", {1.f, 0.5f}, {-60.f, 0.f}, {90.f, 56.f}), "0", 36);
}

void BuildSetting(Node& root) {
    CanvasRoot(root, 6);
    auto* ui = root.AddComponent<SettingUI>();
    Img(root, nullptr, kDim);   // a press on the panel itself closes it
    Node* card = Place(root, "Card", {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 660.f});
    Img(*card, kCard);
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -70.f}, {500.f, 80.f}), "Settings", 52, kInk,
          TextAnchor::MiddleCenter, false);
    // One row a switch, each a blue control with its name and an on/off toggle.
    auto row = [&](const char* action, const char* text, const char* toggleName, float y, void (SettingUI::*onPress)()) {
        engine::Button* b = Btn(*card, action, {0.5f, 0.5f}, {0.f, y}, {460.f, 130.f}, kBlue, "", 0);
        Label(*Place(b->node(), "Label", {0.f, 0.5f}, {130.f, 4.f}, {220.f, 80.f}), text, 48, kWhite,
              TextAnchor::MiddleLeft);
        Node* toggle = Place(b->node(), toggleName, {1.f, 0.5f}, {-100.f, 4.f}, {140.f, 70.f});
        Img(*toggle, kShakeOn)->raycastTarget = false;
        OnClick(b, ui, onPress);
        return toggle;
    };
    ui->soundNode = row("ChangeSoundAction", "Sound", "soundNode", 110.f, &SettingUI::ChangeSoundAction);
    ui->musicNode = row("ChangeMusicAction", "Music", "musicNode", -40.f, &SettingUI::ChangeMusicAction);
    Node* toggle = row("ChangeShakeAction", "Shake", "shakeNode", -190.f, &SettingUI::ChangeShakeAction);
    // Only a mark, not a control: its press reaches the panel, which closes, as
    // a press beside the card does; it shows the player the way out.
    Node* close = Place(*card, "Close", {1.f, 1.f}, {-20.f, -20.f}, {100.f, 100.f});
    Img(*close, kPink);
    Caption(*close, "X", 50);
    Node* leaderboard = Place(*card, "leaderboardNode", {0.5f, 0.f}, {0.f, 60.f}, {300.f, 60.f});
    leaderboard->SetActive(false);

    ui->shakeNode = toggle;
    ui->shakeImages = {engine::Resources::LoadSprite(kShakeOff), engine::Resources::LoadSprite(kShakeOn)};
    ui->soundImages = ui->shakeImages;
    ui->musicImages = ui->shakeImages;
    ui->leaderboardNode = leaderboard;
}

void BuildArenaList(Node& root) {
    CanvasRoot(root, 5);
    auto* ui = root.AddComponent<ArenaListUI>();
    Node* card = DialogCard(root, {600.f, 560.f});
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -80.f}, {540.f, 90.f}), "ARENA", 64, vec4(1.f, 0.62f, 0.1f, 1.f));
    Label(*Place(*card, "Info", {0.5f, 0.5f}, {0.f, 60.f}, {540.f, 80.f}), "Be the last car left within 60 s", 34, kInk,
          TextAnchor::MiddleCenter, false);
    OnClick(Btn(*card, "ArenaTimeLimitAction", {0.5f, 0.f}, {0.f, 150.f}, {440.f, 140.f}, kOrange, "60 s", 64), ui,
            &ArenaListUI::ArenaTimeLimitAction);
    OnClick(Btn(*card, "ArenaCloseAction", {1.f, 1.f}, {-20.f, -20.f}, {100.f, 100.f}, kPink, "X", 50), ui,
            &ArenaListUI::ArenaCloseAction);
}

void BuildRewardAD(Node& root) {
    CanvasRoot(root, 5);
    auto* ui = root.AddComponent<RewardADUI>();
    Node* card = DialogCard(root, {600.f, 640.f});
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -80.f}, {540.f, 90.f}), "ARENA", 64, vec4(1.f, 0.62f, 0.1f, 1.f));
    Label(*Place(*card, "Info", {0.5f, 0.5f}, {0.f, 90.f}, {540.f, 80.f}), "Lives: 1", 44, kInk,
          TextAnchor::MiddleCenter, false);
    engine::Button* watch = Btn(*card, "watchBtn", {0.5f, 0.f}, {0.f, 300.f}, {440.f, 120.f}, kOrange, "MORE LIVES", 44);
    OnClick(watch, ui, &RewardADUI::WatchAction);
    OnClick(Btn(*card, "NoAction", {0.5f, 0.f}, {0.f, 130.f}, {440.f, 140.f}, kGreen, "PLAY", 64), ui,
            &RewardADUI::NoAction);
    OnClick(Btn(*card, "CloseAction", {1.f, 1.f}, {-20.f, -20.f}, {100.f, 100.f}, kPink, "X", 50), ui,
            &RewardADUI::CloseAction);
    ui->watchBtn = &watch->node();
}

void BuildReviveTime(Node& root) {
    CanvasRoot(root, 4);
    root.AddComponent<TouchIgnore>();   // the player picks the revive point through it
    auto* ui = root.AddComponent<ReviveTimeUI>();
    Node* time = Place(root, "timeObj", {0.5f, 0.5f}, {0.f, 280.f}, {300.f, 240.f});
    Label(*time, "", 180, vec4(1.f, 0.9f, 0.2f, 1.f))->node().GetComponent<engine::Outline>()->effectDistance = {5.f, -5.f};
    Node* killer = Place(root, "killerObj", {0.5f, 0.5f}, {0.f, 120.f}, {500.f, 60.f});
    killer->SetActive(false);
    ui->timeObj = time;
    ui->killerObj = killer;
}

void BuildHud(Node& root, Node& eventSystemNode) {
    CanvasRoot(root, 100);
    auto* hud = root.AddComponent<HUDUI>();
    Img(*Stretch(root, "Backdrop"), nullptr, kDim);

    Node* waiting = Place(root, "waitingObj", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Node* spinner = Place(*waiting, "progressObj", {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 140.f});
    Img(*spinner, kSpinner);
    Node* success = Place(root, "successObj", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Img(*success, kCheck);
    Node* fail = Place(root, "failObj", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Img(*fail, kCross);

    Node* alert = Place(root, "alertObj", {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 440.f});
    Img(*alert, kCard);
    Node* content = Place(*alert, "alertContentObj", {0.5f, 1.f}, {0.f, -150.f}, {540.f, 220.f});
    auto* text = Label(*content, "", 44, kInk, TextAnchor::MiddleCenter, false);
    text->wrap = true;
    OnClick(Btn(*alert, "AlertOKAction", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 120.f}, kGreen, "OK", 60), hud,
            &HUDUI::AlertOKAction);

    for (Node* n : {waiting, success, fail, alert}) n->SetActive(false);
    hud->progressObj = spinner;
    hud->eventsystem = &eventSystemNode;
    hud->waitingObj = waiting;
    hud->successObj = success;
    hud->failObj = fail;
    hud->alertObj = alert;
    hud->alertContentObj = content;
}

// Each template is made once, so every screen manager and registry entry
// shares the same one.
engine::TemplatePtr Panel(const std::string& name, void (*build)(Node&)) {
    static std::map<std::string, engine::TemplatePtr> made;
    engine::TemplatePtr& t = made[name];
    if (!t) t = engine::MakeTemplate(name, [build](Node& root) { build(root); });
    return t;
}

}  // namespace

engine::TemplatePtr WaitingPanel() { return Panel("WaitingUI", BuildWaiting); }
engine::TemplatePtr ReadyingPanel() { return Panel("ReadyingUI", BuildReadying); }
engine::TemplatePtr VictoryPanel() { return Panel("VictoryUI", BuildVictory); }
engine::TemplatePtr ScorePanel() { return Panel("ScoreUI", BuildScore); }
engine::TemplatePtr ArenaScorePanel() { return Panel("ArenaScoreUI", BuildArenaScore); }
engine::TemplatePtr ResultPanel() { return Panel("ResultUI", BuildResult); }
engine::TemplatePtr SettingPanel() { return Panel("SettingUI", BuildSetting); }
engine::TemplatePtr ArenaResultPanel() { return Panel("ArenaResult", BuildArenaResult); }

void RegisterUiPanels() {
    RegisterPanelSprites();
    engine::Resources::RegisterTemplate(ArenaListUI::kPath, Panel("ArenaList", BuildArenaList));
    engine::Resources::RegisterTemplate(RewardADUI::kPath, Panel("RewardAD", BuildRewardAD));
    engine::Resources::RegisterTemplate(ReviveTimeUI::kPath, Panel("ReviveTime", BuildReviveTime));
    engine::Resources::RegisterTemplate(ArenaResult::kRowTemplate, Panel("ReportItem", BuildReportItem));
    const std::pair<const char*, engine::TemplatePtr> panels[] = {
        {"Prefab/UI/Panel/Waiting", WaitingPanel()},     {"Prefab/UI/Panel/Readying", ReadyingPanel()},
        {"Prefab/UI/Panel/Victory", VictoryPanel()},     {"Prefab/UI/Panel/Score", ScorePanel()},
        {"Prefab/UI/Panel/ArenaScore", ArenaScorePanel()}, {"Prefab/UI/Panel/Result", ResultPanel()},
        {"Prefab/UI/Panel/Setting", SettingPanel()},     {"Prefab/UI/Panel/ArenaResult", ArenaResultPanel()},
    };
    for (const auto& [path, t] : panels) engine::Resources::RegisterTemplate(path, t);
}

// The round's pause: the corner control, and the panel it opens.
void BuildPause(Node& root) {
    CanvasRoot(root, 7);   // over the round's panels and the arena dialogs, under the overlay
    // Under the score bars' top-left box (the arena's clock and lives), clear of the arena's rows on the right.
    auto* ui = root.AddComponent<PauseUI>();
    engine::Button* pause = Btn(root, "pauseBtn", {0.f, 1.f}, {64.f, -290.f}, {96.f, 96.f}, kRound, "II", 40);
    pause->node().FindInDescendants("Text")->GetComponent<engine::Text>()->color = kInk;
    pause->node().FindInDescendants("Text")->GetComponent<engine::Outline>()->SetEnabled(false);
    OnClick(pause, ui, &PauseUI::PauseAction);
    Node* panel = Stretch(root, "pausePanel");
    Node* card = DialogCard(*panel, {560.f, 600.f});
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -110.f}, {500.f, 120.f}), "Paused", 84, kInk,
          TextAnchor::MiddleCenter, false);
    OnClick(Btn(*card, "ResumeAction", {0.5f, 0.5f}, {0.f, -20.f}, {420.f, 136.f}, kGreen, "RESUME", 64), ui,
            &PauseUI::ResumeAction);
    OnClick(Btn(*card, "LeaveAction", {0.5f, 0.f}, {0.f, 110.f}, {420.f, 112.f}, kPink, "LEAVE ROUND", 44), ui,
            &PauseUI::LeaveAction);
    pause->node().SetActive(false);
    panel->SetActive(false);
    ui->pauseBtn = &pause->node();
    ui->pausePanel = panel;
}

// The first rounds' steering hint, over the countdown; drags pass through it to the steering surface.
void BuildSteerHint(Node& root) {
    CanvasRoot(root, 2);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<SteerHintUI>();
    Node* hint = Stretch(root, "steerHint");
    Label(*Place(*hint, "steerHintText", {0.5f, 0.f}, {0.f, 440.f}, {660.f, 100.f}), "Drag to steer", 64);
    Node* hand = Place(*hint, "steerHand", {0.5f, 0.f}, {0.f, 290.f}, {112.f, 140.f});
    Img(*hand, kHand)->raycastTarget = false;
    hint->SetActive(false);
    ui->hintObj = hint;
    ui->handObj = hand;
}

void SetUpScreenManager(UIManager& ui, Node& parent) {
    ui.waitingPrefab = WaitingPanel();
    ui.readyingPrefab = ReadyingPanel();
    ui.victoryPrefab = VictoryPanel();
    ui.scorePrefab = ScorePanel();
    ui.arenaScorePrefab = ArenaScorePanel();
    ui.resultPrefab = ResultPanel();
    ui.settingPrefab = SettingPanel();
    ui.arenaResultPrefab = ArenaResultPanel();

    Node* events = parent.CreateChild("eventsystem");   // named after the overlay's field
    events->AddComponent<engine::EventSystemNode>();

    // Under every panel: a clear full-screen element that takes the steering drags.
    Node* steering = parent.CreateChild("playerEventObj");
    CanvasRoot(*steering, -10);
    Img(*steering, nullptr, kClear);
    steering->AddComponent<PlayerEvent>();
    ui.playerEventObj = steering;

    // The overlay is built hidden, so its creation runs on first use.
    Node* hud = parent.CreateChild("hud");
    hud->SetActive(false);
    BuildHud(*hud, *events);
    ui.hud = hud;

    BuildSteerHint(*parent.CreateChild("SteerHintUI"));
    BuildPause(*parent.CreateChild("PauseUI"));
}

}  // namespace content
