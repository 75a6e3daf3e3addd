#pragma once
// The built-in player of the headless game. It decides from what a person
// would see (the state, the cars, the island) and acts only through the
// inputs a person has: taps on the shown controls and drags on the steering
// surface, all through the UI event system.
#include <cstdio>
#include <string>

namespace engine {
class World;
class WorldRunner;
}

namespace app {

enum class AutoplayMode { Normal, Arena, Mixed };

struct AutoplayOptions {
    int rounds = 3;
    AutoplayMode mode = AutoplayMode::Normal;
    // Two evenly matched cars on the smallest island can bump each other for
    // ever; past this the bot gives up as a bored person would, by driving
    // into the sea, so that every round ends.
    double giveUpSeconds = 150.0;
    bool progress = true;             // a line on standard error every 5 s of a round
    double maxRoundSeconds = 300.0;   // a round that runs longer is reported as stuck
};

// Plays the given number of rounds; each finished round writes one JSON line
// to out, progress goes to standard error. False when the game got stuck.
bool RunAutoplay(engine::World& world, engine::WorldRunner& runner, const AutoplayOptions& options, std::FILE* out);

}  // namespace app
