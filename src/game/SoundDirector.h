#pragma once
// The game's ear: it keeps the sound service in line with the settings panel's
// switches, hears from the main camera, picks the tune of the round's state
// (the lobby's tune in the lobby and on the result screens, the livelier one
// from the countdown to the victory banner), silences the music while an
// advertisement or a rewarded video covers the game, and plays the fanfare
// of a won round and the sting of a lost one. Sounds of single events are
// played where they happen; this is for what follows the round as a whole.
#include "engine/core/Behaviour.h"
#include "game/GameTypes.h"

class SoundDirector : public engine::Behaviour {
public:
    float crossfadeSeconds = 1.2f;

    static const char* TuneFor(GameState state);   // "Music/Lobby" or "Music/Round"

protected:
    void Update() override;

private:
    void RoundEnded(GameState from, GameState to);

    bool stateSeen = false;
    GameState lastState = GameStateWaiting;
};
