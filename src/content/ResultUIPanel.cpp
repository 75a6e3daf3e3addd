// The normal round's result card: rank, kills, the killer, the pay, and
// the bonus and continue controls.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/ResultUI.h"

namespace content::panels {

// Builds the card and the button panel, then stores their nodes in the ResultUI component, which
// is added first because the click handlers are bound to it.
void BuildResult(Node& root) {
    CanvasRoot(root, 3);
    auto* ui = root.AddComponent<ResultUI>();
    Node* card = DialogCard(root, {600.f, 420.f}, {0.f, 140.f});

    Node* scorePannel = Place(*card, "scorePannel", {0.5f, 1.f}, {0.f, -190.f}, {540.f, 320.f});
    // The columns are anchored at a quarter and three quarters of a 540 wide panel, so they are
    // 270 apart and their 260 wide boxes do not overlap.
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
    // Shares its anchor and offset with killerText and the coin icon, so moving the card's bottom
    // line means changing all three.
    Node* scroll = Place(*card, "scrollContent", {0.5f, 0.f}, {0.f, 40.f}, {500.f, 10.f});

    Node* icon = CoinIcon(*card, {0.5f, 0.f}, {0.f, 40.f}, kInk);
    // A child of the root, not of the card, so moving either one leaves the other in place.
    Node* bottom = Place(root, "bottomPannel", {0.5f, 0.f}, {0.f, 200.f}, {720.f, 300.f});
    engine::Button* reward =
        Btn(*bottom, "rewardAdBtn", {0.5f, 1.f}, {0.f, -60.f}, {320.f, 100.f}, kOrange, "BONUS", 40);
    engine::Button* cont =
        Btn(*bottom, "continueBtn", {0.5f, 0.f}, {0.f, 90.f}, {440.f, 140.f}, kGreen, "CONTINUE", 60);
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

}   // namespace content::panels
