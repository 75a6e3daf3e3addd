#pragma once
// Tweens: values animated over time with a delay, an ease and callbacks, and
// sequences of them. A tween belongs to its target node: it dies with the
// node, and Kill(node) stops every tween of the node without running its
// completion callback. Start values are read when the delay has passed; the
// end value is applied exactly on completion. Tweens advance in step 5 of the
// frame (World.h).
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"

namespace engine {

class Node;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);   // t in [0, 1]; 0 → 0 and 1 → 1 exactly

class Tween {
public:
    virtual ~Tween() = default;
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    void Kill() { killed_ = true; }   // stops without the completion callback
    bool isAlive() const { return !killed_ && !complete_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Node* target() const { return target_.get(); }

    // Builders use these; game code uses the functions below.
    Tween(Node* target, float duration, std::function<void()> begin, std::function<void(float)> apply);
    virtual bool Advance(float dt);                // true once finished (complete or killed)
    float overflow() const { return overflow_; }   // time beyond the end, handed to the next sequence step

protected:
    Tween() = default;
    Handle<Node> target_;
    bool hasTarget_ = false;
    float duration_ = 0.f;
    float delay_ = 0.f;
    float elapsed_ = 0.f;
    float overflow_ = 0.f;
    Ease ease_ = kDefaultEase;
    bool started_ = false;
    bool killed_ = false;
    bool complete_ = false;
    bool inSequence_ = false;
    std::function<void()> begin_;
    std::function<void(float)> apply_;
    std::function<void()> onComplete_;
    friend class Sequence;
    friend class TweenManager;
};

using TweenPtr = std::shared_ptr<Tween>;

// Steps run one after the other. With auto-kill off the sequence stays alive
// when it runs out of steps, and a step appended later plays at once.
class Sequence : public Tween {
public:
    explicit Sequence(Node* target);
    Sequence& Append(const TweenPtr& t);   // t stops playing on its own
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& SetAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    bool Advance(float dt) override;

private:
    struct Step {
        TweenPtr tween;
        std::function<void()> callback;
    };
    std::vector<Step> steps_;
    bool autoKill_ = true;
};

using SequencePtr = std::shared_ptr<Sequence>;

class TweenManager {
public:
    void Add(TweenPtr t);
    void Tick(float dt);
    void Kill(Node& target);   // every tween whose target is the node; no callbacks
    void Clear();
    size_t count() const { return tweens_.size(); }

private:
    std::vector<TweenPtr> tweens_;
};

// Tween builders: each starts playing at once on the node's world.
namespace tween {
TweenPtr Move(Node& n, const glm::vec3& worldTo, float duration);
TweenPtr LocalMove(Node& n, const glm::vec3& to, float duration);
TweenPtr LocalMoveX(Node& n, float to, float duration);
TweenPtr Rotate(Node& n, const glm::vec3& worldEulerTo, float duration);   // shortest way to the rotation
TweenPtr LocalRotate(Node& n, const glm::vec3& eulerTo, float duration);
TweenPtr Scale(Node& n, const glm::vec3& to, float duration);
TweenPtr Scale(Node& n, float uniformTo, float duration);
TweenPtr Float(Node& owner, float from, float to, float duration, std::function<void(float)> set);
TweenPtr Color(Node& owner, const glm::vec4& from, const glm::vec4& to, float duration,
               std::function<void(const glm::vec4&)> set);
TweenPtr Delay(Node& owner, float seconds);   // nothing but time; for OnComplete chains
SequencePtr NewSequence(Node& owner);
void Kill(Node& n);
}   // namespace tween

}   // namespace engine
