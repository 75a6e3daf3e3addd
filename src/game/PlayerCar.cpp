/*
 * Work is split over three callbacks: FixedUpdate sets the velocity from the heading DoRotate
 * wrote, Update handles the lobby spin, bump feedback, hum and revive panning, and LateUpdate
 * places the camera. They share offset, which BeginGame and Revive compute through Aim and
 * LateUpdate adds to the car's position during play. A revival runs in order: DelayRevive places
 * the view and the marker, RevivePlacement moves both while a finger is down, and Revive uses the
 * marker's presence as its sign to bring the camera back to the car.
 */
#include "game/PlayerCar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/CarInfoItem.h"
#include "data/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Vibration.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Space.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh3D.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/RoundScreens.h"
#include "game/Util.h"

namespace {
// Ground distance per unit of height for a view pitched down by the given degrees. At 66 it is tan
// 24, about 0.445, so a camera 40 up looks at a point 17.8 ahead of it.
float TanComplement(float degrees) { return std::tan(glm::radians(90.f - degrees)); }
// Without a GameManager the state counts as waiting, so the car keeps its lobby spin and does not
// drive.
GameState CurrentState() { return GameManager::Instance ? GameManager::Instance->gameState : GameStateWaiting; }
}   // namespace

// Uses only the x and z of at; h is an absolute height, not added to at.y. With h 40, p 66 and the
// default cameraOffset of -2, a car at z 0 puts the camera at z -17.8 + 2, about -15.8.
glm::vec3 PlayerCar::Aim(float h, float p, const glm::vec3& at) const {
    return {at.x, h, at.z - h * TanComplement(p) - cameraOffset};
}

engine::Node* PlayerCar::cameraNode() const {
    engine::Camera* cam = ca.get();
    return cam ? &cam->node() : nullptr;
}

// --- creation, each frame, each physics step ------------------------------------------

void PlayerCar::Start() {
    Car::Start();
    ca = engine::Camera::main();
    safePositionPadding = 2.f;
    if (engine::Node* arrow = arrowObj.get()) arrow->SetActive(false);
    if (engine::Node* cam = cameraNode()) {
        cam->SetEulerAngles({waitingCameraRotateX, 0.f, 0.f});
        // Read after the rotation is set, since Aim must get the pitch the camera now has.
        const float pitch = cam->eulerAngles().x;
        cam->SetPosition(Aim(waitingCameraDistance, pitch, node().position()));
    }
}

void PlayerCar::Update() {
    Car::Update();
    const float dt = world().deltaTime();
    if (CurrentState() == GameStateWaiting && !dragRotate) node().Rotate({0.f, 60.f * dt, 0.f});
    if (waitingRevive) RevivePlacement();
    if (engine::Node* marker = placeholderCar.get()) marker->Rotate({0.f, 100.f * dt, 0.f});
    // Comparing counts means several pushes between two frames give one bump, with the strength of
    // the last.
    if (pushCount() != pushesFelt) {
        pushesFelt = pushCount();
        FeelBump(lastPush());
    }
    UpdateHum();
}

// --- what the player hears and feels --------------------------------------------------------

// A soft motor under the player's car while it drives, rising with its speed.
void PlayerCar::UpdateHum() {
    engine::AudioSystem& audio = engine::AudioSystem::Of(world());
    const bool paused = GameManager::Instance && GameManager::Instance->roundPaused();
    const bool driving = CurrentState() == GameStatePlaying && !willDie && !waitingRevive && !paused;
    // A hum of 0 means no voice is held. Clearing it here makes the next drive start a new loop
    // instead of adjusting a stopped one.
    if (!driving) {
        audio.Stop(hum, 0.3f);
        hum = 0;
        return;
    }
    // The test avoids dividing by a zero speed. At full speed pace is 1, giving volume 0.22 and
    // pitch 1.15; the cap of 1.5 holds them to 0.27 and about 1.33 however hard the car is thrown
    // forward.
    const float pace = speed > 0.f ? std::clamp(currentSpeed / speed, 0.f, 1.5f) : 0.f;
    const float volume = 0.12f + 0.1f * pace, pitch = 0.8f + 0.35f * pace;
    if (!hum) hum = audio.Play("Sound/EngineHum", {.volume = volume, .pitch = pitch, .loop = true});
    else audio.SetVoice(hum, volume, pitch);
}

// The hum is a loop that Update normally stops, so it has to be ended here before a disabled car
// leaves it playing.
void PlayerCar::OnDisable() {
    engine::AudioSystem::Of(world()).Stop(hum, 0.1f);
    hum = 0;
    Car::OnDisable();
}

void PlayerCar::FeelBump(float push) {
    if (SaveManager::Instance && SaveManager::Instance->disableShake) return;
    // A push of 6 gives strength 0.5 and a kick of 0.25. Below 2.4 the strength stays at 0.2, so a
    // light touch is still felt, and from 12 up it is full.
    const float strength = std::clamp(push / 12.f, 0.2f, 1.f);
    shake.Kick(0.5f * strength, 0.25f);
    engine::Vibration::Of(world()).Vibrate(strength, 0.1f);
}

void PlayerCar::FeelFall() {
    if (SaveManager::Instance && SaveManager::Instance->disableShake) return;
    shake.Kick(0.8f, 0.7f);
    engine::Vibration::Of(world()).Vibrate(0.8f, 0.5f);
}

// The shake rides on wherever the camera was put this frame. When nothing
// moved the camera since the last frame's shake, that shake is taken off
// first, so a still camera does not wander away.
void PlayerCar::ApplyShake(engine::Node& camNode) {
    if (shakeApplied != glm::vec3(0.f) && camNode.transformVersion() == shakeVersion)
        camNode.SetPosition(camNode.position() - shakeApplied);
    shakeApplied = shake.Advance(world().deltaTime());
    if (shakeApplied == glm::vec3(0.f)) return;
    camNode.SetPosition(camNode.position() + shakeApplied);
    // Must be read after the write above: an earlier version would make the shake's own move look
    // like somebody else's, and the next frame would not take it off.
    shakeVersion = camNode.transformVersion();
}

// Turns the first pointer into a camera spot, moves the view by a share of its difference from
// lastPoint, then stores the new spot. The view thus follows the finger's motion, and
// revivePosition follows the view.
void PlayerCar::RevivePlacement() {
    engine::Camera* cam = ca.get();
    engine::Node* camNode = cameraNode();
    if (!cam || !GameManager::Instance) return;
    const float d0 = cam->WorldToScreenPoint(GameManager::Instance->node().position()).z;

    engine::Input& input = engine::Input::Of(world());
    if (input.pointerCount() == 0) return;
    const engine::PointerEvent& touch = input.pointer(0);
    const glm::vec2 P = touch.position;
    bool began = false;
    for (const engine::PointerEvent& e : input.pointerEvents())
        if (e.id == touch.id && e.type == engine::PointerEvent::Down) began = true;
    if (began) {
        lastPoint = camNode->localPosition();
        // Subtracted from the pointer's later positions, this makes the pressed point count as the
        // screen's centre, wherever the finger landed.
        touchOffset = P - glm::vec2(float(engine::Screen::width() / 2), float(engine::Screen::height() / 2));
    }
    const float K = cameraDistance * TanComplement(camNode->localEulerAngles().x);
    const glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(P - touchOffset, d0), cam->PixelRect());
    // Infinite until a touch has been recorded: a finger already down when the first revive view
    // appears only sets the starting spot on that frame and moves nothing.
    if (!std::isinf(lastPoint.x)) {
        float r = 20.f;
        CarsController* controller = carsController.get();
        engine::Node* map = controller ? controller->mapBox.get() : nullptr;
        engine::Node* ocean = map && map->parent() ? map->parent()->Find("Ocean") : nullptr;
        if (ocean && ocean->localScale().x >= 7.f) r = 35.f;
        maxReviveRange = {r, r};
        const float dx = (w.x - lastPoint.x) * reviveMoveSpeed;
        const float dz = (w.z - K - lastPoint.z) * reviveMoveSpeed;
        const glm::vec3 c = camNode->position();
        // Both axes must stay inside r or the whole step is dropped. With r 20 and the camera at x
        // 19.5, a dx of 1 stops the z move too.
        if (std::fabs(c.x + dx) < r && std::fabs(c.z + dz) < r) {
            camNode->Translate({0.8f * dx, dz * (3.f * std::sin(glm::radians(90.f - cameraRotateX)) + 0.8f), 0.f});
            glm::vec3 moved = camNode->position();
            // K is worked out for a height of cameraDistance, so the height is put back before K
            // is used to find the landing point. At the defaults K is 17.8, and a camera at z -10
            // lands the car at z 7.8.
            moved.y = cameraDistance;
            camNode->SetPosition(moved);
            revivePosition = {moved.x, 0.f, moved.z + K};
            if (engine::Node* marker = placeholderCar.get()) marker->SetPosition({moved.x, 0.1f, moved.z + K});
        }
    }
    lastPoint = {w.x, w.y, w.z - K};
}

void PlayerCar::FixedUpdate() {
    CarsController* controller = carsController.get();
    if (!willDie && controller && controller->Victory()) {
        VictoryUpdate();
        return;
    }
    // Normal driving replaces Car's physics step: the velocity is set anew from the heading each
    // time, so a turn takes effect on the next step. With disableAuto set, the step goes to
    // Car::FixedUpdate instead.
    if (!willDie && CurrentState() == GameStatePlaying && !disableAuto) {
        const float heading = node().eulerAngles().y;
        SetVelocity(Util::GetForceByAngles(heading, currentSpeed));
        return;
    }
    Car::FixedUpdate();
}

void PlayerCar::LateUpdate() {
    Car::LateUpdate();
    engine::Node* camNode = cameraNode();
    if (!willDie && CurrentState() == GameStatePlaying && camNode) camNode->SetPosition(node().position() + offset);
    if (engine::Node* tip = killTipNode.get()) {
        const float camPitch = camNode ? camNode->eulerAngles().x : 0.f;
        // Cancels the car's yaw and takes on the camera's pitch, so the text keeps facing the view
        // while the car turns. The division below cancels the car's scale: at scale 2 the tip gets
        // 0.025 and still appears at 0.05.
        tip->SetLocalEulerAngles({camPitch, -node().eulerAngles().y, 0.f});
        const glm::vec3 s = node().localScale();
        tip->SetLocalScale({0.05f / s.x, 0.05f / s.y, 0.05f / s.z});
    }
    // Comes after the follow move, which would otherwise overwrite the shake.
    if (camNode && !waitingRevive) ApplyShake(*camNode);
}

// --- the round ------------------------------------------------------------------------

void PlayerCar::BeginGame() {
    Car::BeginGame();
    auto record = std::make_shared<CarInfoItem>();
    if (SaveManager::Instance) record->Name = SaveManager::Instance->playerName;
    if (GameManager::Instance) record->Country = GameManager::Instance->PlayerCountryCode;
    record->isPlayer = true;
    carInfoItem = record;
    if (engine::Node* arrow = arrowObj.get()) arrow->SetActive(true);
    engine::tween::Rotate(node(), defaultRotate, 0.5f);
    if (engine::Node* cam = cameraNode()) {
        engine::tween::Rotate(*cam, {cameraRotateX, 0.f, 0.f}, 2.f)->SetEase(engine::Ease::OutCirc);
        const glm::vec3 target = Aim(cameraDistance, cameraRotateX, node().position());
        engine::tween::Move(*cam, target, 2.f)->SetEase(engine::Ease::OutCirc);
        // Taken from the end of the swing, not from where the camera is now. Once play starts,
        // LateUpdate holds the camera at this offset even if the swing is still running.
        offset = target - node().position();
    }
}

void PlayerCar::DoRotate(const glm::vec3& d) {
    if (d.y == 0.f) return;
    // The arctangent covers only half a turn, so downward drags get 180 added: (1, 1) gives 45,
    // (1, -1) gives -45 + 180 = 135. A y of zero has already returned, which avoids the division
    // and keeps the heading.
    float a = glm::degrees(std::atan(d.x / d.y));
    if (d.y < 0.f) a += 180.f;
    node().SetEulerAngles({0.f, a, 0.f});
    if (CurrentState() != GameStatePlaying) dragRotate = true;
}

void PlayerCar::OnCarCollision(const glm::vec3& collisionPoint, float targetMess) {
    Car::OnCarCollision(collisionPoint, targetMess);
}

void PlayerCar::AddScore(int targetKillNumber, Car* targetCar) {
    Car::AddScore(targetKillNumber, targetCar);
    // The previous kill's timer is cancelled first, or it would hide the new tip before its own
    // two seconds are over.
    StopRoutine(hideTipRoutine);
    // In the arena each kill shows +1; in other modes the tip shows the number passed in.
    const bool arena = GameManager::Instance && GameManager::Instance->gameMode == GameModeArena1;
    if (engine::Node* tip = killTipNode.get()) {
        if (auto* text = tip->GetComponentInChildren<engine::TextMesh3D>(true))
            text->text = "+" + std::to_string(arena ? 1 : targetKillNumber);
        tip->SetActive(true);
    }
    if (CarsController* controller = carsController.get(); controller && targetCar)
        controller->killCarInfoList.push_back(targetCar->carInfoItem);
    hideTipRoutine = StartRoutine(DelayHiddenTip());
    engine::AudioSystem::Of(world()).Play("Sound/KillChime", {.pitchJitter = 0.02f});
}

engine::Routine PlayerCar::DelayHiddenTip() {
    co_await engine::Wait(2.0);
    if (engine::Node* tip = killTipNode.get()) tip->SetActive(false);
}

void PlayerCar::CarWillExit() {
    // Read before the base call, which may change willDie, so a car already marked as dying is not
    // felt falling again.
    const bool falling = !willDie;
    Car::CarWillExit();
    if (falling) FeelFall();
    if (CarsController* controller = carsController.get()) {
        // With no killer the name is cleared, so one from an earlier fall does not linger.
        if (killerCarInfoItem) controller->killerName = killerCarInfoItem->Name;
        else controller->killerName.reset();
    }
}

void PlayerCar::DelayRevive() {
    Car::DelayRevive();
    // The revive view is placed exactly and the finger pans it from there: a
    // shake still dying away from the fall would move where the car lands.
    shake = CameraShake();
    shakeApplied = glm::vec3(0.f);
    if (RoundScreens::Instance) RoundScreens::Instance->ShowReviveTime();
    const glm::vec3 v = RandomRevivePosition();
    revivePosition = v;
    if (engine::Node* cam = cameraNode()) {
        cam->SetEulerAngles({cameraRotateX, 0.f, 0.f});
        // RevivePlacement adds this same product to get from the camera back to the landing point.
        // cameraOffset is left out of both; putting it into one alone would shift the landing by
        // that amount.
        cam->SetPosition({v.x, cameraDistance, v.z - cameraDistance * TanComplement(cameraRotateX)});
    }
    if (engine::TemplatePtr range = engine::Resources::LoadTemplate("Prefab/Game/ReviveRange")) {
        engine::Node* marker = world().Instantiate(*range);
        marker->SetPosition({v.x, 0.1f, v.z});
        marker->SetLocalScale({reviveSkillRange / 20.f, 1.f, reviveSkillRange / 20.f});
        placeholderCar = marker;
    }
}

void PlayerCar::Revive() {
    Car::Revive();
    engine::Node* marker = placeholderCar.get();
    // No marker means there is no revive view to leave, so the camera and offset stay as they are.
    if (!marker) return;
    if (engine::Node* cam = cameraNode()) {
        const glm::vec3 target = Aim(cameraDistance, cameraRotateX, node().position());
        cam->SetEulerAngles({cameraRotateX, 0.f, 0.f});
        cam->SetPosition(target);
        offset = target - node().position();
    }
    world().Destroy(marker);
    placeholderCar.reset();
}

// The revive marker is a scene root of its own: when the arena goes before
// the revival comes (the round ended during the wait), it must go too.
void PlayerCar::OnDestroy() {
    if (engine::Node* marker = placeholderCar.get()) world().Destroy(marker);
    Car::OnDestroy();
}

void PlayerCar::DidDie() {
    Car::DidDie();
    if (engine::Node* cam = cameraNode()) {
        engine::tween::Rotate(*cam, {cameraRotateX, 0.f, 0.f}, 1.5f)->SetEase(engine::Ease::OutCirc);
        // Looks towards the middle of the arena, not the car: at 66 degrees z is -15.6 + 2, about
        // -13.6. LateUpdate's follow would overwrite this move if willDie were clear during play.
        const glm::vec3 overview{0.f, 35.f, -35.f * TanComplement(cameraRotateX) - cameraOffset};
        engine::tween::Move(*cam, overview, 1.5f)->SetEase(engine::Ease::OutCirc);
    }
}

// --- model changes ------------------------------------------------------------------------

void PlayerCar::ChangePalyerCarModel() {
    if (SaveManager::Instance) carModelID = SaveManager::Instance->playerCarID;
    CreateCarModel();
}

void PlayerCar::ChangePalyerCarSkin(bool next) {
    SaveManager* save = SaveManager::Instance;
    const int current = save ? save->playerCarID : carModelID;
    // Only cars the player may drive: with coins to earn, arrows that ignored
    // the locks would give away every car the garage sells. Forward past the
    // last lobby model (or from a garage car above them) wraps to the first;
    // back from a garage car above them goes down through the ids.
    const int n = GameConfig::carModelCount;
    // Without a save there are no locks to ask about, so each id counts as usable.
    auto usable = [save](int id) { return !save || save->MayUseCar(id); };
    int id = current;
    if (next) {
        // The id == current test ends both loops at the first usable car. With n 5 and current 3,
        // forward tries 4, 5, 1, 2 and back tries 2, 1, 5, 4.
        for (int k = current + 1; k <= n && id == current; ++k)
            if (usable(k)) id = k;
        for (int k = 1; k < current && k <= n && id == current; ++k)
            if (usable(k)) id = k;
    } else {
        for (int k = current - 1; k >= 1 && id == current; --k)
            if (usable(k)) id = k;
        for (int k = n; k > current && id == current; --k)
            if (usable(k)) id = k;
    }
    // No other car is usable, so nothing is saved and the model is not rebuilt.
    if (id == current) return;
    if (save) save->SavePlayerCarID(id);
    carModelID = id;
    CreateCarModel();
}
