#pragma once
// The built-in player of the headless game. It decides from what a person
// would see (the state, the cars, the island, the prices) and acts only
// through the inputs a person has: taps on the shown controls and drags on
// the steering surface, all through the UI event system. Between rounds it
// buys the cheapest coin car it can afford in the garage, and after some
// rounds it watches the bonus video.
#include <cstdio>
#include <string>

namespace engine {
class World;
class WorldRunner;
}   // namespace engine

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
    // The share of rounds in which the bot watches the bonus video; which
    // rounds those are follows from the run's seed.
    double bonusShare = 0.35;
};

// How the bot steers once it has given up. Straight out to sea: every island
// is star-shaped about its centre, so that is the shortest way off. A car that
// got no further from the centre within a window of two seconds (held by
// another car or a palm, pushed back) sidesteps for a second, to alternate
// sides and wider each time, then heads straight out again and a new window
// begins. A sidestep never turns more than a right angle, and never stays on:
// a turn that stayed and grew past that pointed the car back inwards, and
// near the centre "out" swings round as the car passes it, so the car circled
// the middle for good.
class GiveUpSteering {
public:
    static constexpr double kWindowSeconds = 2.0;
    static constexpr float kProgress = 0.5f;   // units further out within a window
    static constexpr double kSidestepSeconds = 1.0;

    // The turn in degrees from straight out for a car this far from the
    // centre now; the first call starts the first window.
    float Turn(double now, float distance);

private:
    bool started_ = false;
    double windowStart_ = 0.0;
    float windowDistance_ = -1.f;   // taken at the window's first call
    int stalls_ = 0;
    float sidestep_ = 0.f;
    double sidestepUntil_ = 0.0;
};

// Plays the given number of rounds; each finished round writes one JSON line
// to out, progress goes to standard error. False when the game got stuck.
bool RunAutoplay(engine::World& world, engine::WorldRunner& runner, const AutoplayOptions& options, std::FILE* out);

}   // namespace app
