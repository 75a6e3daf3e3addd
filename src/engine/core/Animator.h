#pragma once
// A small animation controller: named clips, each one cycle of tween-driven
// property animation on the animator's node tree (a frog's hop, a banner's
// swing). Playing a clip restarts it from its first frame, also when it is
// already playing; a looping clip starts again when its cycle ends. The first
// clip is the default state: it plays when the node becomes active, unless
// playOnEnable is off. Deactivating the node stops the clip.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"

namespace engine {

struct AnimationClip {
    std::string name;
    // Starts one cycle on the animator's node (setting its start pose first) and
    // returns the one tween, usually a sequence, whose end is the cycle's end.
    // nullptr means a cycle of no length.
    std::function<TweenPtr(Node& root)> play;
    bool loop = false;
};

class Animator : public Behaviour {
public:
    bool playOnEnable = true;

    void AddClip(AnimationClip clip);
    bool Play(const std::string& clipName);   // false (and a warning) for a clip it does not have
    bool Play(int clipIndex);                 // by the order of AddClip; 0 is the default state
    void Stop();                              // the pose stays where the cycle was
    bool isPlaying() const;
    const std::string& currentClip() const;        // the clip last played; empty before the first
    int playCount() const { return playCount_; }   // cycles started, replays and loops included
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartCycle(size_t index);
    void CycleEnded(const SequencePtr& cycle);

    std::vector<AnimationClip> clips_;
    size_t current_ = 0;
    bool hasCurrent_ = false;
    SequencePtr cycle_;
    int playCount_ = 0;
};

}   // namespace engine
