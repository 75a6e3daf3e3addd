#pragma once
// The game's fixed constants.
struct GameConfig {
    GameConfig() = delete;
    static constexpr int arenaTime = 60;       // seconds of an arena round
    static constexpr float aiRevive = 0.5f;    // chance that a computer-driven car starts with two lives
    static constexpr int readyingTime = 3;     // seconds of the countdown
    static constexpr int revivingTime = 4;     // a waiting car comes back revivingTime - 1 seconds after its fall
    static constexpr int carModelCount = 12;   // models the computer-driven cars and the lobby arrows choose from
};
