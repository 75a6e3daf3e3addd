/*
 * Update polls the settings, the camera and the round's state each frame, so nothing has to notify
 * it of a change. The volume switches and the listener are handled even without a GameManager;
 * music and round-end sounds need one.
 */
#include "game/SoundDirector.h"

#include "data/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "game/RoundAds.h"

const char* SoundDirector::TuneFor(GameState state) {
    switch (state) {
    case GameStateReadying:
    case GameStatePlaying:
    case GameStateVictory: return "Music/Round";
    case GameStateWaiting:
    case GameStateResult: break;
    }
    return "Music/Lobby";
}

void SoundDirector::Update() {
    engine::AudioSystem& audio = engine::AudioSystem::Of(world());
    if (const SaveManager* save = SaveManager::Instance) {
        audio.SetSoundOn(!save->soundOff);
        audio.SetMusicOn(!save->musicOff);
    }
    if (const engine::Camera* camera = engine::Camera::main()) audio.SetListener(camera->node().position());

    const GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const GameState state = gm->gameState;
    // The first state seen is only recorded: lastState starts as waiting, and comparing with it
    // could play a round's ending that never happened.
    if (stateSeen && state != lastState) RoundEnded(lastState, state);
    stateSeen = true;
    lastState = state;

    const RoundAds* ads = RoundAds::Instance;
    audio.PlayMusic(ads && ads->AdCardShowing() ? "" : TuneFor(state), crossfadeSeconds);
}

// A won round goes through the victory banner; a lost one goes straight to
// its result screen.
void SoundDirector::RoundEnded(GameState from, GameState to) {
    engine::AudioSystem& audio = engine::AudioSystem::Of(world());
    // Reaching the result from victory stays silent, because the win has already sounded.
    if (to == GameStateVictory) audio.Play("Sound/Win");
    else if (to == GameStateResult && from != GameStateVictory) audio.Play("Sound/Lose");
}
