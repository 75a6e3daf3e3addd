// The victory banner.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/TouchIgnore.h"
#include "ui/VictoryUI.h"

namespace content::panels {

// Fills root with a banner 260 units above the centre. The label stretched over it starts empty,
// and VictoryUI is given the label's node, not the text component.
void BuildVictory(Node& root) {
    CanvasRoot(root, 2);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<VictoryUI>();
    Node* banner = Place(root, "Banner", {0.5f, 0.5f}, {0.f, 260.f}, {660.f, 180.f});
    Img(*banner, kBanner);
    Node* tip = Stretch(*banner, "victoryTipNode");
    Label(*tip, "", 46);
    ui->victoryTipNode = tip;
}

}   // namespace content::panels
