// The round's pause: the corner control, and the panel it opens.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "engine/gui/Outline.h"
#include "ui/PauseUI.h"

namespace content::panels {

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

}   // namespace content::panels
