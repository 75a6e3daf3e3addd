// The first rounds' steering hint, over the countdown; drags pass through it to the steering surface.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/SteerHintUI.h"
#include "ui/TouchIgnore.h"

namespace content::panels {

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

}   // namespace content::panels
