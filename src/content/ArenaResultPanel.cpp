// The arena's report: a tall panel listing every car, the pay and the
// bonus and continue controls; and its row template.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/RectTransform.h"
#include "ui/ArenaResult.h"

namespace content::panels {

void BuildArenaResult(Node& root) {
    CanvasRoot(root, 3);
    auto* ui = root.AddComponent<ArenaResult>();
    Img(*Stretch(root, "Backdrop"), nullptr, kDim);
    Node* panel = Place(root, "pannelObj", {0.5f, 0.5f}, {0.f, -60.f}, {660.f, 980.f});
    Img(*panel, kNight);
    // Stretched across the panel: the screen sizes only its height.
    Node* scroll = panel->CreateChild("scrollContent");
    // Both anchors lie on the panel's top edge, from its left to its right side, so a width delta
    // of 0 means the full 660. With the pivot at the top, a greater height grows the list
    // downwards and leaves its first row in place.
    auto& scrollRect = engine::Rect(*scroll);
    scrollRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    scrollRect.SetPivot({0.5f, 1.f});
    scrollRect.SetSizeDelta({0.f, 0.f});
    scrollRect.SetAnchoredPosition({0.f, -50.f});   // clear of the panel's border
    auto* grid = scroll->AddComponent<engine::GridLayoutGroup>();
    // The cell is the size BuildReportItem gives its row, and must stay so. The side padding makes
    // it fit: 660 - 30 - 30 = 600. Rows start 62 + 6 = 68 apart.
    grid->cellSize = {600.f, 62.f};
    grid->spacing = {0.f, 6.f};
    grid->padding = {30.f, 30.f, 0.f, 0.f};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    Node* killer = Place(*panel, "killerObj", {0.5f, 0.f}, {0.f, 260.f}, {500.f, 50.f});
    // Starts hidden; the screen gets the node through killerObj below and can switch it on.
    killer->SetActive(false);
    Node* icon = CoinIcon(*panel, {0.5f, 0.f}, {0.f, 220.f}, kWhite);
    engine::Button* reward =
        Btn(*panel, "rewardAdBtn", {0.5f, 0.f}, {-150.f, 90.f}, {260.f, 110.f}, kOrange, "BONUS", 38);
    engine::Button* cont =
        Btn(*panel, "continueBtn", {0.5f, 0.f}, {140.f, 90.f}, {300.f, 120.f}, kGreen, "CONTINUE", 44);
    OnClick(reward, ui, &ArenaResult::RewardAction);
    OnClick(cont, ui, &ArenaResult::ContinueAction);

    ui->pannelObj = panel;
    ui->scrollContent = scroll;
    ui->killerObj = killer;
    // These two fields take the buttons' nodes, not the Button components, so the screen can show
    // or hide a whole control.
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
    // Positions are centres, so the name covers 180 to 480 of the row's 600, between the flag,
    // which ends at 173, and the kill count, which starts at 495. A long name shrinks rather than
    // run into the count.
    FitToWidth(
        Label(*Place(root, "Name", {0.f, 0.5f}, {330.f, 0.f}, {300.f, 56.f}), "", 34, kWhite, TextAnchor::MiddleLeft),
        20);
    Label(*Place(root, "Killed", {1.f, 0.5f}, {-60.f, 0.f}, {90.f, 56.f}), "0", 36);
}

}   // namespace content::panels
