#pragma once
// What the round asks of its screens, and nothing more: the two flags with
// which screens end the round loop's waiting steps, the state whose panels to
// show, an alert, and the revive countdown the player's car starts. The screen
// manager (UIManager in src/ui) implements it, so the round never includes a
// screen's header and its library links none of theirs.
#include <string>

#include "game/GameTypes.h"

class RoundScreens {
public:
    inline static RoundScreens* Instance = nullptr;   // the screen manager while it exists, else none

    bool hasReady = false;      // a screen asks to start a round; the round loop clears it
    bool hasContinue = false;   // a result screen asks to leave the result; the round loop clears it

    virtual void UpdateGameState(
        GameState state) = 0;   // the state's panels; a value outside the five states does nothing
    virtual void ShowAlert(const std::string& content) = 0;
    virtual void ShowReviveTime() = 0;   // the 3-2-1 revive countdown, which closes itself

protected:
    ~RoundScreens() = default;   // not owned through this interface
};
