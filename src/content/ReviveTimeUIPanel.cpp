// The revive countdown.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "engine/gui/Outline.h"
#include "ui/ReviveTimeUI.h"
#include "ui/TouchIgnore.h"

namespace content::panels {

// Builds the countdown number and a separate killer node below it, and passes both to
// ReviveTimeUI. The number starts empty, so nothing shows until its text is set.
void BuildReviveTime(Node& root) {
    CanvasRoot(root, 4);
    root.AddComponent<TouchIgnore>();   // the player picks the revive point through it
    auto* ui = root.AddComponent<ReviveTimeUI>();
    Node* time = Place(root, "timeObj", {0.5f, 0.5f}, {0.f, 280.f}, {300.f, 240.f});
    Label(*time, "", 180, vec4(1.f, 0.9f, 0.2f, 1.f))->node().GetComponent<engine::Outline>()->effectDistance = {5.f,
                                                                                                                 -5.f};
    Node* killer = Place(root, "killerObj", {0.5f, 0.5f}, {0.f, 120.f}, {500.f, 60.f});
    // Starts hidden; the component still receives the pointer below, so it can reach the node
    // while it is inactive.
    killer->SetActive(false);
    ui->timeObj = time;
    ui->killerObj = killer;
}

}   // namespace content::panels
