#pragma once
// Enumerations shared by the round flow, the cars and the screens.

// The round's phases, in the order the round loop walks them. Stored as an
// int, so a value outside the five (from a test or a stale save) is a
// defined value that the screens refuse, not undefined behaviour.
enum GameState : int {
    GameStateWaiting = 0,    // lobby
    GameStateReadying = 1,   // countdown
    GameStatePlaying = 2,
    GameStateVictory = 3,   // banner after a win
    GameStateResult = 4,
};

enum GameMode {
    GameModeNormal = 0,
    GameModeArena1 = 1,   // the timed arena with revivals
};

// What the overlay shows.
enum HUDCategory {
    HUDCategoryWaiting = 0,
    HUDCategorySuccess = 1,
    HUDCategoryFail = 2,
    HUDCategoryAlert = 3,
};

// A computer-driven car's plan.
enum AICarMoveType {
    AICarMoveTypeRotate = 0,   // drive to a random point
    AICarMoveTypeFollow = 1,   // chase a car
};
