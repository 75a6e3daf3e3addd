// The arena's scoreboard: time, lives, the top three and the player's row.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/ArenaScoreUI.h"
#include "ui/TouchIgnore.h"

namespace content::panels {

namespace {

void ScoreRow(Node& parent, const std::string& name, float y) {
    // Wide enough for "10." and a long driver's name before the kill count.
    Node* row = Place(parent, name, {1.f, 1.f}, {-165.f, y}, {310.f, 64.f});
    Img(*row, "UI/Common/round_bg1");
    // No outline: the player's row writes dark red on its light background.
    // The name ends short of the two-digit kill count and shrinks to stay there.
    FitToWidth(Label(*Place(*row, "Name", {0.f, 0.5f}, {131.f, 0.f}, {226.f, 60.f}), "1.-", 30, kWhite,
                     TextAnchor::MiddleLeft, false),
               18);
    Label(*Place(*row, "Kill", {1.f, 0.5f}, {-50.f, 0.f}, {60.f, 60.f}), "0", 34, kWhite, TextAnchor::MiddleRight,
          false);
}

}   // namespace

void BuildArenaScore(Node& root) {
    CanvasRoot(root, 1);
    root.AddComponent<TouchIgnore>();
    auto* ui = root.AddComponent<ArenaScoreUI>();

    Node* timeBox = Place(root, "timeBox", {0.f, 1.f}, {150.f, -70.f}, {260.f, 80.f});
    Img(*timeBox, kPill);
    Node* time = Stretch(*timeBox, "timeObj");
    Label(*time, "Time: 60", 40, vec4(1.f, 0.9f, 0.3f, 1.f));
    Node* lifeBox = Place(root, "lifeBox", {0.f, 1.f}, {150.f, -160.f}, {260.f, 80.f});
    Img(*lifeBox, kPill);
    Node* life = Stretch(*lifeBox, "lifeObj");
    Label(*life, "life: 0", 40);

    ScoreRow(root, "top1Obj", -60.f);
    ScoreRow(root, "top2Obj", -130.f);
    ScoreRow(root, "top3Obj", -200.f);
    ScoreRow(root, "topSelfObj", -280.f);

    ui->timeObj = time;
    ui->lifeObj = life;
    ui->top1Obj = root.Find("top1Obj");
    ui->top2Obj = root.Find("top2Obj");
    ui->top3Obj = root.Find("top3Obj");
    ui->topSelfObj = root.Find("topSelfObj");
}

}   // namespace content::panels
