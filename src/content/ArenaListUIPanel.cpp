// The arena entry dialog.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/ArenaListUI.h"

namespace content::panels {

void BuildArenaList(Node& root) {
    CanvasRoot(root, 5);
    // Added before the buttons, because both click handlers below are bound to this component.
    auto* ui = root.AddComponent<ArenaListUI>();
    Node* card = DialogCard(root, {600.f, 560.f});
    Label(*Place(*card, "Title", {0.5f, 1.f}, {0.f, -80.f}, {540.f, 90.f}), "ARENA", 64, vec4(1.f, 0.62f, 0.1f, 1.f));
    // The 60 s is plain text here and again on the button below. Neither is read from the round's
    // rules, so a different time limit means changing both by hand.
    Label(*Place(*card, "Info", {0.5f, 0.5f}, {0.f, 60.f}, {540.f, 80.f}), "Be the last car left within 60 s", 34, kInk,
          TextAnchor::MiddleCenter, false);
    OnClick(Btn(*card, "ArenaTimeLimitAction", {0.5f, 0.f}, {0.f, 150.f}, {440.f, 140.f}, kOrange, "60 s", 64), ui,
            &ArenaListUI::ArenaTimeLimitAction);
    OnClick(Btn(*card, "ArenaCloseAction", {1.f, 1.f}, {-20.f, -20.f}, {100.f, 100.f}, kPink, "X", 50), ui,
            &ArenaListUI::ArenaCloseAction);
}

}   // namespace content::panels
