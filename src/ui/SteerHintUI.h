#pragma once
// The first rounds' steering hint: while the countdown runs and until the
// round's first drag, a hand slides across the steering surface under the
// words "Drag to steer". Shown until the player has steered in three rounds,
// counted in the preference store under "steerHintDone" (read afresh every
// round, so erasing the store brings the hint back). Presses pass through it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "game/GameTypes.h"

class SteerHintUI : public engine::Behaviour {
public:
    static constexpr const char* kKey = "steerHintDone";   // rounds steered, up to kRoundsToLearn
    static constexpr int kRoundsToLearn = 3;

    // Set in the scene.
    engine::NodeHandle hintObj;    // the hand and the words, shown while hinting
    engine::NodeHandle handObj;    // slides from left to right, again and again
    float slideDistance = 300.f;   // canvas units, centred on where the hand starts
    float slideSeconds = 1.6f;

protected:
    void Awake() override;
    void LateUpdate() override;   // after the round loop and the drags of the frame

private:
    void RoundBegins();
    void RoundEnds();
    void Slide();

    GameState lastState = GameStateWaiting;
    bool hinting = false;    // this round wants the hint
    bool counting = false;   // this round's drag still has to be counted
    float slideTime = 0.f;
    float handStartX = 0.f;
};
