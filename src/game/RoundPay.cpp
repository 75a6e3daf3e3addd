#include "game/RoundPay.h"

#include <algorithm>

namespace round_pay {

int Pay(const RoundOutcome& o) {
    const int kills = std::max(o.kills, 0);
    int pay = kBase + (o.won ? kWin : 0);
    if (o.mode == GameModeArena1) {
        pay += kills * kArenaKill + (o.survived || o.won ? kArenaSurvived : 0);
    } else {
        // A winner has outlasted everyone; a loser at place r outlasted the
        // cars from r + 1 down to the last place.
        const int outlasted = o.won ? o.entrants - 1 : o.entrants - o.rank;
        pay += kills * kNormalKill + std::max(outlasted, 0) * kOutlasted;
    }
    return pay;
}

}   // namespace round_pay
