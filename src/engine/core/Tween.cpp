/*
 * Drives values from a start to an end over time. The value builders give the node's world a tween
 * with a begin function that reads the start and an apply function that writes the eased value.
 * The manager's Tick advances its tweens and drops those that report they are finished. A sequence
 * is itself one tween in that list: it advances its front step and passes unused time on to the
 * next.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"

namespace engine {

float Evaluate(Ease e, float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float pi = std::numbers::pi_v<float>;
    // Builds both halves from one ease-in curve, the second being the first turned about the
    // midpoint: squaring at t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    auto inOut = [t](auto in) { return t < 0.5f ? in(2.f * t) / 2.f : 1.f - in(2.f - 2.f * t) / 2.f; };
    auto powIn = [](int k) { return [k](float x) { return std::pow(x, float(k)); }; };
    constexpr float back = 1.70158f;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad: return inOut(powIn(2));
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic: return inOut(powIn(3));
    case Ease::InQuart: return std::pow(t, 4.f);
    case Ease::OutQuart: return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart: return inOut(powIn(4));
    case Ease::InQuint: return std::pow(t, 5.f);
    case Ease::OutQuint: return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint: return inOut(powIn(5));
    case Ease::InSine: return 1.f - std::cos(t * pi / 2.f);
    case Ease::OutSine: return std::sin(t * pi / 2.f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.f) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc: return inOut([](float x) { return 1.f - std::sqrt(1.f - x * x); });
    // Dips below zero before it rises: t = 0.2 gives about -0.046.
    case Ease::InBack: return t * t * ((back + 1.f) * t - back);
    case Ease::OutBack: {
        float u = t - 1.f;
        return 1.f + u * u * ((back + 1.f) * u + back);
    }
    }
    return t;
}

Tween::Tween(Node* target, float duration, std::function<void()> begin, std::function<void(float)> apply)
    : target_(target),
      hasTarget_(target != nullptr),
      duration_(duration),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

bool Tween::Advance(float dt) {
    if (killed_ || complete_) return true;
    if (hasTarget_ && !target_) {
        killed_ = true;
        return true;
    }
    elapsed_ += dt;
    if (elapsed_ < delay_) return false;
    if (!started_) {
        started_ = true;
        if (begin_) begin_();
    }
    const float run = elapsed_ - delay_;
    // A zero duration jumps to the end instead of dividing by zero. With delay 0.5 and duration 1,
    // an elapsed 0.75 gives t = 0.25, which OutQuad turns into 0.4375.
    const float t = duration_ <= 0.f ? 1.f : std::min(1.f, run / duration_);
    if (apply_) apply_(Evaluate(ease_, t));
    if (t < 1.f) return false;
    complete_ = true;
    overflow_ = std::max(0.f, run - duration_);
    if (onComplete_) onComplete_();
    return true;
}

Sequence::Sequence(Node* target) : Tween(target, 0.f, nullptr, nullptr) {}

Sequence& Sequence::Append(const TweenPtr& t) {
    // The builders have already put their tween in the manager; the flag makes the next Tick drop
    // it there unplayed, while the step's pointer keeps it alive.
    t->inSequence_ = true;
    steps_.push_back({t, nullptr});
    complete_ = false;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    return Append(std::make_shared<Tween>(nullptr, seconds, nullptr, nullptr));
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
    steps_.push_back({nullptr, std::move(f)});
    complete_ = false;
    return *this;
}

bool Sequence::Advance(float dt) {
    if (killed_) return true;
    if (hasTarget_ && !target_) {
        killed_ = true;
        return true;
    }
    float left = dt;
    while (!steps_.empty() && !killed_) {
        // A copy, taken off the list before the callback runs, because the callback may append
        // steps and so move the vector's storage.
        Step step = steps_.front();
        if (step.callback) {
            steps_.erase(steps_.begin());
            step.callback();
            continue;
        }
        if (!step.tween->Advance(left)) return false;
        // Time is carried over so the next step does not start late: a 0.3 s step at 0.25 s, given
        // 0.1 s, leaves 0.05 s.
        left = step.tween->overflow();
        steps_.erase(steps_.begin());
        left = std::max(0.f, left);
    }
    if (killed_) return true;
    if (!steps_.empty()) return false;
    if (!complete_) {
        complete_ = true;
        if (onComplete_) onComplete_();
    }
    // False keeps an emptied sequence in the manager, waiting for more steps; the complete_ test
    // above keeps its callback from running again each tick.
    return autoKill_;
}

void TweenManager::Add(TweenPtr t) { tweens_.push_back(std::move(t)); }

void TweenManager::Tick(float dt) {
    // Tweens made by callbacks during this tick wait for the next one.
    const size_t n = tweens_.size();
    std::vector<char> finished(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // Held by its own pointer, because the tween's callbacks may add tweens and move the
        // storage of tweens_ while Advance is still running.
        TweenPtr t = tweens_[i];
        finished[i] = t->inSequence_ || t->Advance(dt);
    }
    size_t out = 0;
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (i >= n || !finished[i]) tweens_[out++] = std::move(tweens_[i]);
    tweens_.resize(out);
}

void TweenManager::Kill(Node& target) {
    // Only marks them; a later Tick removes them, so a callback may kill during a tick without
    // changing the list being walked.
    for (auto& t : tweens_)
        if (t->hasTarget_ && t->target_.get() == &target) t->killed_ = true;
}

void TweenManager::Clear() { tweens_.clear(); }

namespace tween {
namespace {
// The node must already be in a world, whose manager takes the tween. get and set may hold a raw
// node pointer, since Advance checks the target before calling them.
template <class T, class Get, class Set>
TweenPtr Make(Node& n, float duration, Get get, Set set, T to) {
    // Begin fills this shared slot once and apply blends from it: from 2 to 10 at k = 0.25 gives
    // 4.
    auto from = std::make_shared<T>();
    auto t = std::make_shared<Tween>(
        &n, duration, [from, get] { *from = get(); },
        [from, set, to](float k) { set(k >= 1.f ? to : *from * (1.f - k) + to * k); });
    n.world()->tweens().Add(t);
    return t;
}

TweenPtr MakeRotation(Node& n, float duration, bool world, glm::quat to) {
    auto from = std::make_shared<glm::quat>();
    Node* p = &n;
    auto t = std::make_shared<Tween>(
        &n, duration, [from, p, world] { *from = world ? p->rotation() : p->localRotation(); },
        [from, p, world, to](float k) {
            // Slerp turns at an even rate along the shorter arc: from heading 0 to 350 it goes
            // back 10 degrees.
            const glm::quat q = k >= 1.f ? to : glm::slerp(*from, to, k);
            world ? p->SetRotation(q) : p->SetLocalRotation(q);
        });
    n.world()->tweens().Add(t);
    return t;
}
}   // namespace

TweenPtr Move(Node& n, const glm::vec3& to, float d) {
    Node* p = &n;
    return Make<glm::vec3>(
        n, d, [p] { return p->position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, to);
}
TweenPtr LocalMove(Node& n, const glm::vec3& to, float d) {
    Node* p = &n;
    return Make<glm::vec3>(
        n, d, [p] { return p->localPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, to);
}
TweenPtr LocalMoveX(Node& n, float to, float d) {
    Node* p = &n;
    return Make<float>(
        n, d, [p] { return p->localPosition().x; },
        [p](float x) {
            // Reads the whole position again each time, so y and z can change by other means while
            // x is animated.
            auto v = p->localPosition();
            v.x = x;
            p->SetLocalPosition(v);
        },
        to);
}
TweenPtr Rotate(Node& n, const glm::vec3& e, float d) { return MakeRotation(n, d, true, EulerToQuat(e)); }
TweenPtr LocalRotate(Node& n, const glm::vec3& e, float d) { return MakeRotation(n, d, false, EulerToQuat(e)); }
TweenPtr Scale(Node& n, const glm::vec3& to, float d) {
    Node* p = &n;
    return Make<glm::vec3>(
        n, d, [p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, to);
}
TweenPtr Scale(Node& n, float to, float d) { return Scale(n, glm::vec3(to), d); }
TweenPtr Float(Node& owner, float from, float to, float d, std::function<void(float)> set) {
    return Make<float>(
        owner, d, [from] { return from; }, std::move(set), to);
}
TweenPtr Color(Node& owner, const glm::vec4& from, const glm::vec4& to, float d,
               std::function<void(const glm::vec4&)> set) {
    return Make<glm::vec4>(
        owner, d, [from] { return from; }, [set](glm::vec4 c) { set(c); }, to);
}
TweenPtr Delay(Node& owner, float seconds) {
    auto t = std::make_shared<Tween>(&owner, seconds, nullptr, nullptr);
    owner.world()->tweens().Add(t);
    return t;
}
SequencePtr NewSequence(Node& owner) {
    auto s = std::make_shared<Sequence>(&owner);
    owner.world()->tweens().Add(s);
    return s;
}
// Does nothing for a node outside a world.
void Kill(Node& n) {
    if (n.world()) n.world()->tweens().Kill(n);
}
}   // namespace tween

}   // namespace engine
