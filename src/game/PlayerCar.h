#pragma once
// The player's car: drives straight ahead during play and turns to the
// direction of a finger's drag. It owns the main camera's moves (the lobby's
// close view, the swing to the play view, the follow offset, the overview
// after a final death, the panning revive view), the kill tip over the car,
// its own score record each round and the model changes of the lobby.
#include <limits>

#include "engine/audio/Mixer.h"
#include "engine/core/Node.h"
#include "game/CameraShake.h"
#include "game/Car.h"

namespace engine {
class Camera;
}

class PlayerCar : public Car {
public:
    float cameraDistance = 40.f;
    float cameraRotateX = 66.f;
    float waitingCameraDistance = 5.f;
    float waitingCameraRotateX = 34.f;
    float cameraOffset = -2.f;
    glm::vec2 maxReviveRange{20.f, 20.f};
    float reviveMoveSpeed = 0.8f;
    engine::NodeHandle killTipNode;
    engine::NodeHandle arrowObj;
    glm::vec3 defaultRotate{0.f};

    void ChangePalyerCarModel();
    void ChangePalyerCarSkin(bool next);
    void DoRotate(const glm::vec3& d);
    void DoRotateEnd() { dragRotate = false; }

    // A bump or a fall felt by the player: a camera shake and a buzz, unless
    // the settings panel's shake switch is off.
    void FeelBump(float push);
    void FeelFall();
    const CameraShake& cameraShake() const { return shake; }

    engine::Node* reviveMarkerForTests() const { return placeholderCar.get(); }
    const glm::vec3& offsetForTests() const { return offset; }

protected:
    void Start() override;

public:
    void BeginGame() override;

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

public:
    void DelayRevive() override;
    void Revive() override;

protected:
    void OnCarCollision(const glm::vec3& collisionPoint, float targetMess) override;

public:
    void DidDie() override;
    void CarWillExit() override;

protected:
    void AddScore(int targetKillNumber, Car* targetCar) override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    // Where the camera stands so that, pitched down by p, it looks at the
    // ground point (x, 0, z - cameraOffset) from height h.
    glm::vec3 Aim(float h, float p, const glm::vec3& at) const;
    engine::Node* cameraNode() const;
    void RevivePlacement();
    engine::Routine DelayHiddenTip();

    engine::Handle<engine::Camera> ca;
    glm::vec3 offset{0.f};
    glm::vec3 lastPoint{kInf, kInf, kInf};
    glm::vec2 touchOffset{0.f};
    engine::NodeHandle placeholderCar;
    bool dragRotate = false;
    engine::RoutineId hideTipRoutine = 0;

    void UpdateHum();
    void ApplyShake(engine::Node& camNode);
    CameraShake shake;
    glm::vec3 shakeApplied{0.f};   // what LateUpdate added to the camera last frame
    unsigned shakeVersion = 0;     // the camera's transform version right after that
    int pushesFelt = 0;
    engine::VoiceId hum = 0;
};
