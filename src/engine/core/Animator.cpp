#include "engine/core/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void Animator::AddClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }

bool Animator::Play(const std::string& clipName) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == clipName) {
            StartCycle(i);
            return true;
        }
    Log::Warning("[Animator] " + node().name() + " has no clip \"" + clipName + "\"");
    return false;
}

bool Animator::Play(int clipIndex) {
    if (clipIndex < 0 || size_t(clipIndex) >= clips_.size()) {
        Log::Warning("[Animator] " + node().name() + " has no clip " + std::to_string(clipIndex));
        return false;
    }
    StartCycle(size_t(clipIndex));
    return true;
}

void Animator::Stop() {
    if (cycle_) cycle_->Kill();
    cycle_.reset();
}

bool Animator::isPlaying() const { return cycle_ && cycle_->isAlive(); }

const std::string& Animator::currentClip() const {
    static const std::string none;
    return hasCurrent_ ? clips_[current_].name : none;
}

void Animator::OnEnable() {
    if (playOnEnable && !clips_.empty()) StartCycle(0);
}

void Animator::OnDisable() { Stop(); }

void Animator::StartCycle(size_t index) {
    // Tweens need a world; a detached node keeps its pose until it joins one.
    if (!node().world()) return;
    Stop();
    current_ = index;
    hasCurrent_ = true;
    ++playCount_;
    // The cycle is a sequence on our own node, so killing the node's tweens or
    // destroying the node ends it like any other tween.
    SequencePtr cycle = tween::NewSequence(node());
    if (const auto& play = clips_[index].play)
        if (TweenPtr body = play(node())) cycle->Append(body);
    Handle<Animator> self(this);
    std::weak_ptr<Sequence> weak = cycle;
    cycle->AppendCallback([self, weak] {
        if (Animator* a = self.get())
            if (auto c = weak.lock()) a->CycleEnded(c);
    });
    cycle_ = cycle;
}

void Animator::CycleEnded(const SequencePtr& cycle) {
    if (cycle != cycle_) return;   // a cycle that was replaced ends silently
    if (clips_[current_].loop && isActiveAndEnabled()) {
        StartCycle(current_);
        return;
    }
}

}   // namespace engine
