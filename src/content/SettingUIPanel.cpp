// The settings card: one row a switch (sound, music, shake).
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "ui/SettingUI.h"

namespace content::panels {

void BuildSetting(Node& root) {
    CanvasRoot(root, 6);
    auto* ui = root.AddComponent<SettingUI>();
    Img(root, nullptr, kDim);   // a press on the panel itself closes it
    Node* card = Place(root, "Card", {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 660.f});
    Img(*card, kCard);
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -70.f}, {500.f, 80.f}), "Settings", 52, kInk,
          TextAnchor::MiddleCenter, false);
    // One row a switch, each a blue control with its name and an on/off toggle.
    auto row = [&](const char* action, const char* text, const char* toggleName, float y,
                   void (SettingUI::*onPress)()) {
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

}   // namespace content::panels
