#pragma once
// What a finished round pays in coins. The amounts are set so that the
// built-in player, at the first ranking level, affords the first coin car
// (1000) in about ten normal rounds and the dearest (45000) in a few hundred;
// docs/architecture.md gives the formula and the measured pacing.
#include "game/GameTypes.h"

struct RoundOutcome {
    GameMode mode = GameModeNormal;
    int entrants = 0;        // cars that started the round, the player's included
    int rank = 1;            // the player's place (GameManager::GetRank)
    int kills = 0;           // cars the player knocked off this round
    bool won = false;        // the player's car is the last one left
    bool survived = false;   // arena: the player's car was still in the round at its end
};

namespace round_pay {

constexpr int kBase = 25;            // every round, for taking part
constexpr int kNormalKill = 20;      // normal: each kill
constexpr int kOutlasted = 10;       // normal: each car that left the island before the player
constexpr int kWin = 100;            // either mode: the last car left
constexpr int kArenaKill = 15;       // arena: each kill (cars come back, so kills come easier)
constexpr int kArenaSurvived = 50;   // arena: still in the round when the time is up

int Pay(const RoundOutcome& outcome);   // never negative, whatever the outcome holds

}   // namespace round_pay
