// The round's score bar: kills, and in the arena lives and time.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/ScoreUI.h"
#include "ui/TouchIgnore.h"

namespace content::panels {

void BuildScore(Node& root) {
    CanvasRoot(root, 4);                // above a result screen's backdrop, which it stands beside
    root.AddComponent<TouchIgnore>();   // the steering surface below takes the drags
    auto* ui = root.AddComponent<ScoreUI>();

    Node* kills = Place(root, "killBox", {0.5f, 1.f}, {0.f, -80.f}, {240.f, 84.f});
    Img(*kills, kPill);
    Node* score = Stretch(*kills, "scoreNode");
    Label(*score, "kill: 0", 42);

    // Side by side with the kill box in the arena: a gap between the three boxes.
    Node* lifeBox = Place(root, "lifeGameBoxObject", {0.f, 1.f}, {125.f, -80.f}, {210.f, 84.f});
    Img(*lifeBox, kPill);
    Node* life = Stretch(*lifeBox, "lifeNode");
    Label(*life, "life: 0", 40);

    Node* timeBox = Place(root, "timeStringObject", {1.f, 1.f}, {-120.f, -80.f}, {180.f, 84.f});
    Img(*timeBox, kPill);
    Node* time = Stretch(*timeBox, "timeObject");
    Label(*time, "0", 48, vec4(1.f, 0.9f, 0.3f, 1.f));

    ui->scoreNode = score;
    ui->lifeGameBoxObject = lifeBox;
    ui->lifeNode = life;
    ui->timeObject = time;
    ui->timeStringObject = timeBox;
}

}   // namespace content::panels
