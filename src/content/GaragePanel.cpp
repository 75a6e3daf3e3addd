// The garage on the 720 x 1280 portrait canvas: a white card over a dimmed
// backdrop (a press on the backdrop closes the garage), a sky-blue stage for
// the carousel, round arrows either side of it, and a wide unlock control at
// the bottom. Every control is at least 110 units across.
#include "content/GaragePanel.h"

#include <string>

#include "content/PanelParts.h"
#include "content/Sprites.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/gui/PanelKit.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/UIModelView.h"
#include "ui/PickCarUI.h"
#include "ui/UIManager.h"

namespace content {

namespace {

using engine::Node;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;

using namespace engine::kit;

constexpr vec4 kTitle{1.f, 0.8f, 0.15f, 1.f};

const char* const kStage = "UI/Garage/stage";
const char* const kCard = "UI/Garage/card";
using panels::kPill;
using panels::kRound;

// The unlock control's text and icon sit at a height of 22 above these
// anchors, which puts them on the middle of the button's raised face.
constexpr float kUnlockHeight = 150.f;
constexpr float kUnlockRow = 0.5f - 22.f / kUnlockHeight;

// Images stretch without slicing, so each is drawn at the aspect it is shown at.
void CardSprite(PixelCanvas& c) {
    const float a = c.aspect();
    c.RoundedRect({0.f, 0.f}, {a, 1.f}, 0.07f, Hex(0xBFD4FF));
    c.RoundedRect({0.012f, 0.012f}, {a - 0.012f, 0.988f}, 0.06f, Hex(0xFFFFFF));
}

void StageSprite(PixelCanvas& c) {
    const float a = c.aspect();
    // The cars stand a little above the middle: the floor and its spot are drawn there.
    c.RoundedRect({0.f, 0.f}, {a, 1.f}, 0.14f, Hex(0x8FD3FF));
    c.RoundedRect({0.f, 0.42f}, {a, 1.f}, 0.14f, Hex(0x5BB3F5));
    c.Ellipse({a * 0.5f, 0.47f}, {a * 0.26f, 0.09f}, Hex(0xFFFFFF, 120));
}

void BuildGarage(Node& root, UIManager& manager) {
    CanvasRoot(root, 4);
    Img(root, nullptr, kDim);   // the garage's own surface: a press here closes it
    auto* ui = root.AddComponent<PickCarUI>();

    Node* card = Place(root, "garageCard", {0.5f, 0.5f}, {0.f, -20.f}, {680.f, 1060.f});
    Img(*card, kCard);

    Node* title = Place(*card, "title", {0.5f, 1.f}, {0.f, -80.f}, {440.f, 100.f});
    Label(*title, "GARAGE", 68, kTitle);
    OnClick(Btn(*card, "TogglePickCarView", {1.f, 1.f}, {-80.f, -80.f}, {110.f, 110.f}, kRound, "X", 56, kInk, false),
            &manager, &UIManager::TogglePickCarView);

    Node* coinBox = Place(*card, "coinBox", {0.5f, 1.f}, {0.f, -190.f}, {280.f, 96.f});
    Img(*coinBox, kPill);
    Img(*Place(*coinBox, "coinIcon", {0.f, 0.5f}, {50.f, 0.f}, {72.f, 72.f}), "UI/Common/jinbi");
    Node* coin = Place(*coinBox, "playerCoinObj", {0.f, 0.5f}, {184.f, 0.f}, {180.f, 80.f});
    Label(*coin, "0", 46, kWhite, TextAnchor::MiddleLeft);

    // The carousel's stage; the models stand in front of it.
    Node* stage = Place(*card, "carStage", {0.5f, 0.5f}, {0.f, 100.f}, {590.f, 400.f});
    Img(*stage, kStage);
    stage->AddComponent<engine::RectMask>();   // the models sliding in and out stay inside the stage
    Node* content = Place(*stage, "carContentObj", {0.5f, 0.5f}, {0.f, 0.f}, {590.f, 400.f});
    content->AddComponent<engine::UIModelView>();

    OnClick(Btn(*card, "leftBtnObj", {0.f, 0.5f}, {100.f, -20.f}, {120.f, 120.f}, kRound, "<", 64, kInk, false), ui,
            &PickCarUI::LeftAction);
    OnClick(Btn(*card, "rightBtnObj", {1.f, 0.5f}, {-100.f, -20.f}, {120.f, 120.f}, kRound, ">", 64, kInk, false), ui,
            &PickCarUI::RightAction);

    Node* detail = Place(*card, "detailObj", {0.5f, 0.5f}, {0.f, -200.f}, {600.f, 120.f});
    Label(*detail, "", 40, kInk, TextAnchor::MiddleCenter, false)->wrap = true;

    engine::Button* unlock = OnClick(
        Btn(*card, "unlockObj", {0.5f, 0.f}, {0.f, 170.f}, {460.f, kUnlockHeight}, "UI/Common/common_btn_nor", ""), ui,
        &PickCarUI::UnlockAction);
    Node* icon = Place(unlock->node(), "unlockIconObj", {0.5f, kUnlockRow}, {-125.f, 22.f}, {76.f, 76.f});
    Img(*icon, "UI/Common/jinbi")->preserveAspect = true;
    Node* text = Place(unlock->node(), "unlockTextObj", {0.5f, kUnlockRow}, {20.f, 22.f}, {300.f, 100.f});
    Label(*text, "", 52);

    ui->carContentObj = content;
    ui->unlockObj = &unlock->node();
    ui->unlockIconObj = icon;
    ui->unlockTextObj = text;
    ui->leftBtnObj = card->Find("leftBtnObj");
    ui->rightBtnObj = card->Find("rightBtnObj");
    ui->playerCoinObj = coin;
    ui->detailObj = detail;
}

}   // namespace

void RegisterGaragePanel() {
    if (engine::Resources::LoadSprite(kStage)) return;   // registered once per run
    engine::Resources::RegisterSprite(kCard, LazySprite(kCard, 340, 530, CardSprite));
    engine::Resources::RegisterSprite(kStage, LazySprite(kStage, 236, 160, StageSprite));
}

Node* SetUpGarage(UIManager& ui, Node& parent) {
    // Hidden before anything is added, so the garage wakes at its first showing.
    Node* garage = parent.CreateChild("PickCarUI");
    garage->SetActive(false);
    BuildGarage(*garage, ui);
    ui.pickCarObj = garage;
    return garage;
}

}   // namespace content
