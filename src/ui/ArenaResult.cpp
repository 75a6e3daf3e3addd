/*
 * Fills the report of an arena round and offers its pay bonus. Awake makes one hidden row per car;
 * Update then re-sorts the cars and rewrites the rows every frame, tying row to place through the
 * name "Item" plus index. The pay is read once, in Awake, into iconNum, which both the coin icon
 * and the later doubling use. The screen is left through the screen manager's hasContinue flag.
 */
#include "ui/ArenaResult.h"

#include <algorithm>
#include <string>

#include "data/CarInfoItem.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/CoinBonus.h"
#include "ui/CompareByKilled.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"
#include "ui/UiText.h"

namespace {

void SortByKills(std::vector<std::shared_ptr<CarInfoItem>>& list) {
    // Ties keep the cars' order: the same board on every standard library.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareByKilled(a, b); });
}

}   // namespace

void ArenaResult::Awake() {
    GameManager* game = GameManager::Instance;
    engine::Node* content = scrollContent.get();
    if (content) {
        for (const auto& child : content->children()) world().Destroy(child.get());
    }
    if (game) {
        auto& report = game->GetReportInfo();
        SortByKills(report);
        engine::TemplatePtr row = engine::Resources::LoadTemplate(kRowTemplate);
        if (content && row) {
            for (size_t i = 0; i < report.size(); ++i) {
                // Rows start hidden and unfilled, and Update fills and shows them. A car added to
                // the report after this point gets no row.
                engine::Node* item = world().Instantiate(*row, content);
                item->SetActive(false);
                item->SetName("Item" + std::to_string(i));
            }
        }
    }

    iconNum = game ? game->roundPay : 0;
    coin_bonus::ShowCount(iconObj, iconNum);

    ui_text::SetActive(pannelObj, false);
    if (game && game->Victory()) ui_text::SetActive(pannelObj, true);
    else StartRoutine(ShowPanelLater());
}

engine::Routine ArenaResult::ShowPanelLater() {
    co_await engine::Wait(kPanelDelay);
    ui_text::SetActive(pannelObj, true);
}

void ArenaResult::Update() {
    GameManager* game = GameManager::Instance;
    engine::Node* content = scrollContent.get();
    if (!game || !content) return;

    const auto& report = game->GetReportInfo();
    // Copies only the pointers, so this sort leaves the manager's list in its order while the
    // entries stay live.
    sorted.assign(report.begin(), report.end());
    SortByKills(sorted);
    const int count = int(sorted.size());

    if (auto* grid = content->GetComponent<engine::GridLayoutGroup>()) {
        // Height for one row per car: cells 60 high and 8 cars give 480.
        engine::Rect(*content).SetSizeDelta({0.f, grid->cellSize.y * float(count)});
        grid->constraintCount = std::max(count, 1);   // a grid of no rows has no layout
    }

    const size_t children = content->childCount();
    for (size_t i = 0; i < children; ++i) {
        engine::Node* item = content->Find("Item" + std::to_string(i));
        if (!item) continue;
        // If the report has shrunk since Awake, the surplus rows are hidden; reading sorted[i] for
        // them would run past its end.
        if (int(i) >= count) {
            item->SetActive(false);
            continue;
        }
        const CarInfoItem& entry = *sorted[i];
        item->SetActive(true);
        engine::Node* country = item->Find("Country");
        engine::Node* name = item->Find("Name");
        engine::Node* rank = item->Find("Rank");
        engine::Node* killed = item->Find("Killed");
        ui_text::SetSprite(country, engine::Resources::LoadSprite("UI/Guoqi/" + std::to_string(entry.Country)));
        ui_text::Set(name, entry.Name);
        ui_text::Set(rank, std::to_string(i + 1));
        ui_text::Set(killed, std::to_string(entry.killed()));
        const glm::vec4 colour = entry.isPlayer ? ui_text::Rgb255(255, 230, 4) : glm::vec4(1.f);
        ui_text::SetColor(name, colour);
        if (engine::Node* bg = item->Find("Bg")) bg->SetActive(entry.isPlayer);
        ui_text::SetColor(rank, colour);
        ui_text::SetColor(killed, colour);
    }
}

void ArenaResult::ContinueAction() {
    if (UIManager::Instance) UIManager::Instance->hasContinue = true;
}

void ArenaResult::RewardAction() {
    if (bonusGiven) return;
    // The video may outlast this screen, so the callback holds a handle and does nothing once the
    // screen is gone.
    engine::Handle<ArenaResult> self(this);
    rewarded_video::Play([self] {
        if (ArenaResult* ui = self.get()) ui->GiveBonus();
    });
}

void ArenaResult::GiveBonus() {
    // Checked again because a second video could be requested before the first one pays. The flag
    // is set before the doubling, so a later callback stops here. With iconNum 80 the icon ends at
    // 160 and the balance gains 80.
    if (bonusGiven) return;
    bonusGiven = true;
    coin_bonus::Double(iconObj, rewardAdBtn, iconNum);
    // With the reward control gone, the continue control takes the middle.
    if (auto* rect = continueBtn ? continueBtn->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition3D({0.f, 69.f, 0.f});
}
