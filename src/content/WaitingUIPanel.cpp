// The lobby: ranking, coins and settings along the top, the name field,
// the car model arrows either side of the car, and play, arena and garage
// at the bottom.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Outline.h"
#include "ui/WaitingUI.h"

namespace content::panels {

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
    field->placeholder =
        Label(*namePlaceholder, "Your name", 40, vec4(kInk.r, kInk.g, kInk.b, 0.4f), TextAnchor::MiddleCenter, false);
    field->characterLimit = 16;

    // The car model arrows, either side of the car in the middle of the screen.
    Btn(root, "skinLeftBtn", {0.f, 0.5f}, {80.f, 40.f}, {112.f, 112.f}, kRound, "<", 60)
        ->node()
        .FindInDescendants("Text")
        ->GetComponent<engine::Text>()
        ->color = kInk;
    Btn(root, "skinRightBtn", {1.f, 0.5f}, {-80.f, 40.f}, {112.f, 112.f}, kRound, ">", 60)
        ->node()
        .FindInDescendants("Text")
        ->GetComponent<engine::Text>()
        ->color = kInk;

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
    engine::Button* removeAd =
        Btn(*bottom, "removeAdBtn", {0.5f, 0.f}, {0.f, 30.f}, {200.f, 70.f}, kGrey, "NO ADS", 28);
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

}   // namespace content::panels
