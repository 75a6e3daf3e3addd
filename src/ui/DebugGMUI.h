#pragma once
// The makers' testing panel: a toggle opens a list of items that set the next
// arena, the ranking level and the coin balance, erase the saved progress,
// end a round as a win and note a proxy address. Each item acts through the
// saved progress, the round manager or the screen manager; the panel keeps no
// state of its own. Values the game could not use (an arena that does not
// exist, a level the level table lacks, text that is not a number) are
// refused with a message beside the toggle, and nothing is saved.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class DebugGMUI : public engine::Behaviour {
public:
    // Set in the scene.
    engine::NodeHandle levelObj;         // arena index input
    engine::NodeHandle itemsObj;         // the items, shown and hidden as a whole
    engine::NodeHandle removeAdBtn;      // not used by the panel
    engine::NodeHandle playerLevelObj;   // ranking level input
    engine::NodeHandle coinObj;          // coin balance input
    engine::NodeHandle proxyObj;         // proxy address input
    engine::NodeHandle levelTipObj;      // text naming the valid arena indices
    engine::NodeHandle messageObj;       // text for refusals; stays visible while the items are hidden

    void OpenDebug();                 // show or hide the items, filling the inputs when shown
    void LevelChangeAction();         // save the arena index and restart the round loop
    void PlayerLevelChangeAction();   // save the ranking level and restart the round loop
    void PlayerCoinAction();          // save the balance and rebuild the current screens
    void DeleteAllData();             // erase the preference store and restart the round loop
    void VictoryAction();             // during play only: every other car leaves the island
    void SetProxyAddress();           // keep the typed address in memory

    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 35;

protected:
    void Start() override;

private:
    enum class Parsed { Empty, Number, NotNumber };
    static Parsed ParseNumber(const std::string& text, int& value);
    std::string InputText(const engine::NodeHandle& input) const;
    void SetInputText(const engine::NodeHandle& input, const std::string& text) const;
    void HideItems();
    // The input's number, or nothing after a message saying why not.
    bool ReadNumber(const engine::NodeHandle& input, int& value);
    void ShowMessage(const std::string& text);
};
