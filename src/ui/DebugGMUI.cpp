/*
 * Turns typed text into saved values and restarts or redraws what depends on them. Each action
 * other than the toggle hides the items first; the numeric ones then pass through ReadNumber and,
 * for arena and level, a range check, and save only once the managers are known to exist. Refusals
 * go through ShowMessage, whose node is handled separately from the items, so the text can outlast
 * the list.
 */
#include "ui/DebugGMUI.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "data/Debuger.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/PreferenceStore.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace {
int ArenaCount() { return GameManager::Instance ? int(GameManager::Instance->levelScenes.size()) : 0; }

// Indices start at zero, so twelve arenas read "0~11".
std::string ArenaRangeText() { return "0~" + std::to_string(ArenaCount() - 1); }

// The panel may be put up before (or without) the game's managers, e.g. by a
// command-line switch over a scene still loading: then its items act on nothing.
bool ManagersReady() { return SaveManager::Instance && GameManager::Instance && UIManager::Instance; }
}   // namespace

void DebugGMUI::Start() {
    if (levelTipObj)
        if (auto* tip = levelTipObj->GetComponent<engine::Text>()) tip->SetText("地图编号(" + ArenaRangeText() + ")");
}

void DebugGMUI::OpenDebug() {
    if (!itemsObj) return;
    // Toggling either way clears the refusal left by an earlier action.
    ShowMessage("");
    itemsObj->SetActive(!itemsObj->activeSelf());
    // The inputs are refilled only on opening, which replaces text that was typed but never
    // applied.
    if (!itemsObj->activeSelf()) return;
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    SetInputText(levelObj, std::to_string(save->scenesIndex));
    SetInputText(playerLevelObj, std::to_string(save->playerLevel));
    SetInputText(coinObj, std::to_string(save->coinCount));
    SetInputText(proxyObj, save->debugProxyAddress);
}

void DebugGMUI::LevelChangeAction() {
    HideItems();
    int index = 0;
    if (!ReadNumber(levelObj, index)) return;
    // Without a game manager the count is 0, so every index is refused here with a message before
    // the managers are checked.
    if (index < 0 || index >= ArenaCount()) {
        ShowMessage("Arena index " + std::to_string(index) + " is outside " + ArenaRangeText() + ": nothing saved");
        return;
    }
    if (!ManagersReady()) return;
    SaveManager::Instance->SaveScenesIndex(index);
    GameManager::Instance->DebugReload();
}

void DebugGMUI::PlayerLevelChangeAction() {
    HideItems();
    int level = 0;
    if (!ReadNumber(playerLevelObj, level)) return;
    if (level < kMinLevel || level > kMaxLevel) {
        ShowMessage("Level " + std::to_string(level) + " is outside " + std::to_string(kMinLevel) + "~" +
                    std::to_string(kMaxLevel) + ": nothing saved");
        return;
    }
    // The managers are tested after the input, so a bad level is still reported while the game is
    // loading.
    if (!ManagersReady()) return;
    SaveManager::Instance->SavePlayerLevel(level);
    GameManager::Instance->DebugReload();
}

void DebugGMUI::PlayerCoinAction() {
    HideItems();
    int coins = 0;
    if (!ReadNumber(coinObj, coins) || !ManagersReady()) return;
    SaveManager::Instance->SaveCoinCount(coins);
    // The screens are dropped and the current state is applied again, so they come back with the
    // new balance without reloading the round.
    UIManager::Instance->DebugDestoryAllUI();
    UIManager::Instance->UpdateGameState(GameManager::Instance->gameState);
}

void DebugGMUI::DeleteAllData() {
    HideItems();
    if (!ManagersReady()) return;
    // The store is emptied before the reload, which would otherwise run while the old values were
    // still stored.
    engine::PreferenceStore::Shared().DeleteAll();
    engine::PreferenceStore::Shared().Save();
    GameManager::Instance->DebugReload();
}

void DebugGMUI::VictoryAction() {
    HideItems();
    if (GameManager::Instance && GameManager::Instance->gameState == GameStatePlaying)
        GameManager::Instance->DebugVictory();
}

void DebugGMUI::SetProxyAddress() {
    HideItems();
    if (SaveManager::Instance) SaveManager::Instance->debugProxyAddress = InputText(proxyObj);
}

// --- helpers ------------------------------------------------------------------------

DebugGMUI::Parsed DebugGMUI::ParseNumber(const std::string& text, int& value) {
    // Blanks around the number are dropped, so " 42 " reads as 42, and text of blanks alone counts
    // as empty. The value is written only when the result is Number.
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return Parsed::Empty;
    size_t last = text.find_last_not_of(" \t\r\n");
    const std::string body = text.substr(first, last - first + 1);
    // strtol would also take blanks between the sign and the digits, and a
    // number that is "+" alone; the digits must follow the optional sign.
    size_t digits = (body[0] == '+' || body[0] == '-') ? 1 : 0;
    if (digits == body.size()) return Parsed::NotNumber;
    for (size_t i = digits; i < body.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(body[i]))) return Parsed::NotNumber;
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would make a good
    // number look bad.
    errno = 0;
    long long parsed = std::strtoll(body.c_str(), nullptr, 10);
    // The second test catches what fits a long long but not an int: 3000000000 is refused here
    // instead of being cut down by the cast.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return Parsed::NotNumber;
    value = int(parsed);
    return Parsed::Number;
}

bool DebugGMUI::ReadNumber(const engine::NodeHandle& input, int& value) {
    const std::string text = InputText(input);
    switch (ParseNumber(text, value)) {
    case Parsed::Number: ShowMessage(""); return true;
    // An empty input is refused silently, while text that is not a number gets a message quoting
    // it as typed.
    case Parsed::Empty: return false;
    case Parsed::NotNumber: ShowMessage("\"" + text + "\" is not a whole number: nothing saved"); return false;
    }
    return false;
}

std::string DebugGMUI::InputText(const engine::NodeHandle& input) const {
    // An unset input or a node without a field reads as empty text, which ReadNumber treats as
    // nothing entered.
    auto* field = input ? input->GetComponent<engine::InputField>() : nullptr;
    return field ? field->text() : std::string();
}

void DebugGMUI::SetInputText(const engine::NodeHandle& input, const std::string& text) const {
    if (auto* field = input ? input->GetComponent<engine::InputField>() : nullptr) field->SetText(text);
}

void DebugGMUI::HideItems() {
    if (itemsObj) itemsObj->SetActive(false);
}

void DebugGMUI::ShowMessage(const std::string& text) {
    if (!text.empty()) Debuger::LogWarning("DebugGMUI", text);
    if (!messageObj) return;
    if (auto* label = messageObj->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    // Empty text hides the message node, so passing "" is how callers clear it.
    messageObj->SetActive(!text.empty());
}
