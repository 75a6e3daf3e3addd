/*
 * Redraws the arena scoreboard from the round manager every frame. Update sorts a copy of the
 * report by kills, finds the player's index in it and calls FillRow, which reads that same sorted
 * list. Awake loads the two row backgrounds FillRow chooses between. Without a round manager,
 * texts and rows keep what they last showed.
 */
#include "ui/ArenaScoreUI.h"

#include <algorithm>
#include <string>

#include "data/CarInfoItem.h"
#include "game/GameManager.h"
#include "ui/CompareByKilled.h"
#include "ui/UiText.h"

void ArenaScoreUI::Awake() {
    defaltTopBg = engine::Resources::LoadSprite("UI/Common/round_bg1");
    selfTopBg = engine::Resources::LoadSprite("UI/Common/round_bg2");
}

// Fills both texts on enabling, so that old values do not stand until the next Update.
void ArenaScoreUI::OnEnable() {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    ui_text::Set(lifeObj, "life: " + std::to_string(game->PlayerLeftLife()));
    ui_text::Set(timeObj, "Time: " + std::to_string(game->leftTime));
}

void ArenaScoreUI::Update() {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    ui_text::Set(lifeObj, "life: " + std::to_string(game->PlayerLeftLife()));
    const int left = game->leftTime;
    ui_text::Set(timeObj, left <= 0 ? std::string("Time up") : "Time: " + std::to_string(left));

    const auto& report = game->GetReportInfo();
    sorted.assign(report.begin(), report.end());
    // Ties keep the cars' order: the same board on every standard library.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return CompareByKilled(a, b); });

    int p = 0;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i]->isPlayer) p = int(i);

    FillRow(top1Obj.get(), 0, p == 0);
    FillRow(top2Obj.get(), 1, p == 1);
    FillRow(top3Obj.get(), 2, p == 2);
    // p counts from 0, so above 2 means fourth place or lower: p = 4 fills the extra row with "5."
    // and the player's name, and the top three stay white.
    if (p > 2) {
        FillRow(topSelfObj.get(), p, true);
        ui_text::SetActive(topSelfObj, true);
    } else {
        ui_text::SetActive(topSelfObj, false);
    }
}

void ArenaScoreUI::FillRow(engine::Node* row, int index, bool isPlayerRow) {
    if (!row) return;
    engine::Node* name = row->Find("Name");
    engine::Node* kill = row->Find("Kill");
    const std::string rank = std::to_string(index + 1) + ".";
    // With fewer cars than rows the place stays as a blank: for two cars, index 2 shows "3.-" and
    // 0 kills.
    if (index < int(sorted.size())) {
        ui_text::Set(name, rank + sorted[size_t(index)]->Name);
        ui_text::Set(kill, std::to_string(sorted[size_t(index)]->killed()));
    } else {
        ui_text::Set(name, rank + "-");
        ui_text::Set(kill, "0");
    }
    const glm::vec4 colour = isPlayerRow ? ui_text::Rgb255(169, 38, 38) : glm::vec4(1.f);
    ui_text::SetSprite(row, isPlayerRow ? selfTopBg : defaltTopBg);
    ui_text::SetColor(kill, colour);
    ui_text::SetColor(name, colour);
}
