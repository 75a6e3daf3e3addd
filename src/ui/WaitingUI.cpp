/*
 * Fills the lobby from the save each time it is enabled and wires its buttons the first time.
 * After that Update follows the player's level, while the presses go out to the game, save and
 * screen managers. A pending coin change runs through a chain: Show writes the old balance and
 * starts the flying coin, the landing starts a count-up, and CountUpCoin writes each value until
 * the new balance stands.
 */
#include "ui/WaitingUI.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/InputField.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"
#include "ui/UiText.h"

namespace {

// Adds a listener and replaces none, so wiring a button twice would run its action twice for one
// press.
void OnPress(const engine::NodeHandle& node, std::function<void()> action) {
    if (auto* button = node ? node->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(action));
}

// "r,g,b" on the 0 to 255 scale; a part that is not a number reads as 0.
glm::vec4 ParseColour(std::string_view text) {
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',');
        // Without a further comma the position is npos and substr takes all the rest. "255,51"
        // thus gives red 1.0 and green 0.2, then the loop stops and blue keeps its 0.
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        // from_chars accepts no leading blanks, hence the stripping above, and it leaves its
        // target untouched when it fails, which is what keeps a bad part at 0.
        std::from_chars(part.data(), part.data() + part.size(), rgb[i]);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return ui_text::Rgb255(rgb[0], rgb[1], rgb[2]);
}

}   // namespace

void WaitingUI::OnEnable() {
    Show();
    // The node can be enabled many times, but listeners must be added once only.
    if (!connected) {
        connected = true;
        Connect();
        ui_text::SetActive(arenaObj, false);
    }
}

void WaitingUI::Show() {
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    if (auto* field = nameInput ? nameInput->GetComponent<engine::InputField>() : nullptr)
        field->SetText(save->playerName);

    if (save->coinChangeValue == 0) {
        UpdateCoin(save->coinCount);
        return;
    }
    const int change = save->coinChangeValue;
    // coinCount already contains the change. With a count of 120 and a change of 20 the lobby
    // first shows 100, and the coin brings the missing 20.
    UpdateCoin(save->coinCount - change);
    // Cleared before the flight starts, so enabling the lobby again does not play the same change
    // twice.
    save->coinChangeValue = 0;
    // The sign is written by hand, so a loss goes through abs: -30 reads "-30" and not "--30".
    ui_text::Set(animationCoin, change > 0 ? "+" + std::to_string(change) : "-" + std::to_string(std::abs(change)));

    engine::Node* coin = animationCoinBox.get();
    if (!coin) return;
    coin->SetActive(true);
    // The previous flight left the coin at its target, so it goes back to its starting point
    // first.
    coin->SetLocalPosition(glm::vec3(0.f));
    engine::Canvas::UpdateLayout(world());   // where the counter sits on screen now, not where it was built
    const glm::vec3 target = coinBox ? coinBox->position() : coin->position();
    auto flight = engine::tween::Move(*coin, target, kCoinFlightSeconds);
    flight->SetDelay(kCoinFlightDelay).SetEase(engine::Ease::OutQuart);
    // The callbacks hold a handle and not a bare this, because the lobby may be gone before the
    // coin lands.
    engine::Handle<WaitingUI> self(this);
    flight->OnComplete([self, change] {
        WaitingUI* ui = self.get();
        if (!ui) return;
        ui_text::SetActive(ui->animationCoinBox, false);
        if (!ui->mScoreSequence) {
            ui->mScoreSequence = engine::tween::NewSequence(ui->node());
            ui->mScoreSequence->SetAutoKill(false);
        }
        // Read at the landing, not at the take-off. A balance of 120 after a change of 20 counts
        // from 100 to 120.
        const int balance = SaveManager::Instance ? SaveManager::Instance->coinCount : change;
        ui->mScoreSequence->Append(engine::tween::Float(ui->node(), float(balance - change), float(balance),
                                                        kCoinCountSeconds, [self](float v) {
                                                            if (self) self->CountUpCoin(int(std::floor(v)));
                                                        }));
    });
}

void WaitingUI::Connect() {
    OnPress(playBtn, [this] { PlayAction(); });
    OnPress(setBtn, [this] { SettingAction(); });
    OnPress(skinLeftBtn, [this] { SkinAction(false); });
    OnPress(skinRightBtn, [this] { SkinAction(true); });
    if (auto* field = nameInput ? nameInput->GetComponent<engine::InputField>() : nullptr)
        field->onEndEdit.AddListener([this](const std::string&) { InputAction(); });
}

void WaitingUI::Update() {
    SaveManager* save = SaveManager::Instance;
    if (!save || save->playerLevel == playerLevelID) return;
    // Stored before the lookup, so a level without an entry is looked up once and not again every
    // frame; the old badge then stays.
    playerLevelID = save->playerLevel;
    currentPlayerLevel = CarLevelItem::GetCarLevel(playerLevelID);
    if (!currentPlayerLevel) return;
    ui_text::Set(levelText, currentPlayerLevel->grade);
    ui_text::SetColor(levelText.get(), ParseColour(currentPlayerLevel->font));
    ui_text::SetSprite(levelImage.get(), engine::Resources::LoadSprite("UI/Wating/ranklevel_" +
                                                                       std::to_string(currentPlayerLevel->icon)));
}

void WaitingUI::UpdateCoin(int val) { ui_text::Set(coinObj, std::to_string(val)); }

// One tick for each step of the count-up, but never more than about fifteen
// a second, however many coins there are.
void WaitingUI::CountUpCoin(int val) {
    // lastTickTime starts at -1, so the first step can tick even at world time 0.
    if (val != shownCoin && world().time() - lastTickTime >= kCoinTickSeconds) {
        engine::AudioSystem::Of(world()).Play("Sound/CoinTick", {.volume = 0.6f, .pitchJitter = 0.03f});
        lastTickTime = world().time();
    }
    // Kept up to date even when the tick was held back, so a value that merely repeats in the next
    // frame makes no late sound.
    shownCoin = val;
    UpdateCoin(val);
}

void WaitingUI::PlayAction() {
    // The mode is set before the flag that ends the round loop's wait, so it is in place when the
    // round goes on.
    if (GameManager::Instance) GameManager::Instance->gameMode = GameModeNormal;
    if (UIManager::Instance) UIManager::Instance->hasReady = true;
}

void WaitingUI::SettingAction() {
    UIManager* ui = UIManager::Instance;
    if (ui && ui->settingPrefab) world().Instantiate(*ui->settingPrefab);
}

void WaitingUI::InputAction() {
    auto* field = nameInput ? nameInput->GetComponent<engine::InputField>() : nullptr;
    if (field && SaveManager::Instance) SaveManager::Instance->SavePlayerName(field->text());
}

void WaitingUI::SkinAction(bool next) {
    if (GameManager::Instance) GameManager::Instance->ChangePlayerCarSkin(next);
}

void WaitingUI::ArenaPlayAction() {
    if (UIManager::Instance) UIManager::Instance->ShowArenaList();
}

void WaitingUI::PickCar() {
    if (UIManager::Instance) UIManager::Instance->TogglePickCarView();
}

void WaitingUI::LevelUp() {}
