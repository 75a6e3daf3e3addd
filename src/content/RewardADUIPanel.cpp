// The arena's reward dialog: more lives for a video, or play.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/RewardADUI.h"

namespace content::panels {

// Builds the card with its three buttons, each bound to its own RewardADUI handler, so the
// component must exist before them.
void BuildRewardAD(Node& root) {
    CanvasRoot(root, 5);
    auto* ui = root.AddComponent<RewardADUI>();
    Node* card = DialogCard(root, {600.f, 640.f});
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -80.f}, {540.f, 90.f}), "ARENA", 64, vec4(1.f, 0.62f, 0.1f, 1.f));
    Label(*Place(*card, "Info", {0.5f, 0.5f}, {0.f, 90.f}, {540.f, 80.f}), "Lives: 1", 44, kInk,
          TextAnchor::MiddleCenter, false);
    engine::Button* watch =
        Btn(*card, "watchBtn", {0.5f, 0.f}, {0.f, 300.f}, {440.f, 120.f}, kOrange, "MORE LIVES", 44);
    OnClick(watch, ui, &RewardADUI::WatchAction);
    // PLAY is centred 170 below MORE LIVES; their half heights add up to 130, which leaves a gap
    // of 40.
    OnClick(Btn(*card, "NoAction", {0.5f, 0.f}, {0.f, 130.f}, {440.f, 140.f}, kGreen, "PLAY", 64), ui,
            &RewardADUI::NoAction);
    OnClick(Btn(*card, "CloseAction", {1.f, 1.f}, {-20.f, -20.f}, {100.f, 100.f}, kPink, "X", 50), ui,
            &RewardADUI::CloseAction);
    // Only this button's node is stored in the component; the other two are just wired to their
    // handlers.
    ui->watchBtn = &watch->node();
}

}   // namespace content::panels
