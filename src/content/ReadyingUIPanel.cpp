// The countdown over the round's start.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "engine/gui/Outline.h"
#include "ui/ReadyingUI.h"
#include "ui/TouchIgnore.h"

namespace content::panels {

// Builds the word and an empty bottom panel, then hands both nodes to the ReadyingUI component.
void BuildReadying(Node& root) {
    CanvasRoot(root, 2);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<ReadyingUI>();
    Node* text = Place(root, "textObj", {0.5f, 0.5f}, {0.f, 120.f}, {700.f, 220.f});
    Label(*text, "READY?", 140, vec4(1.f, 0.9f, 0.2f, 1.f));
    // Relies on Label having given the node an Outline: the pointer is used without a check, so a
    // label made without one would crash here.
    text->GetComponent<engine::Outline>()->effectDistance = {5.f, -5.f};
    ui->textObj = text;
    ui->bottomPannel = Place(root, "bottomPannel", {0.5f, 0.f}, {0.f, 100.f}, {720.f, 200.f});
}

}   // namespace content::panels
