/*
 * Gathers platform events between frames and turns them into one frame's event lists and held
 * state. The Push methods only append to pending queues; BeginFrame swaps those into the frame
 * lists, then replays them in order to update pointers, keys and the composition. State queries
 * therefore stay unchanged until the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input& Input::Of(World& world) {
    if (auto* in = world.GetSystem<Input>()) return *in;
    return *world.AddSystem<Input>();
}

void Input::PushPointer(const PointerEvent& e) { pendingPointers_.push_back(e); }

void Input::PushKey(Key key, bool down, bool repeat) { pendingKeys_.push_back({key, down, repeat}); }

void Input::PushText(const std::string& utf8) {
    if (!utf8.empty()) pendingTexts_.push_back({TextEvent::Commit, utf8, 0, 0});
}

void Input::PushComposition(const std::string& utf8, int cursor, int selectionLength) {
    pendingTexts_.push_back({TextEvent::Composition, utf8, cursor, selectionLength});
}

bool Input::IsPointerDown(int id) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [id](const PointerEvent& p) { return p.id == id; });
}

void Input::Apply(const PointerEvent& e) {
    if (e.id == 0) mousePosition_ = e.position;
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerEvent& p) { return p.id == e.id; });
    switch (e.type) {
    case PointerEvent::Down:
        // A second Down for a pressed id overwrites its entry, so an id appears once and keeps its
        // place in press order.
        if (it != pointers_.end()) *it = e;
        else pointers_.push_back(e);
        break;
    case PointerEvent::Move:
        // A Move with no entry, such as a mouse hovering unpressed, changes at most
        // mousePosition_.
        if (it != pointers_.end()) it->position = e.position;
        break;
    case PointerEvent::Up:
        if (it != pointers_.end()) pointers_.erase(it);
        break;
    }
}

void Input::BeginFrame(World&) {
    // Swap rather than copy so the steady state allocates nothing.
    framePointers_.clear();
    frameKeys_.clear();
    frameTexts_.clear();
    std::swap(framePointers_, pendingPointers_);
    std::swap(frameKeys_, pendingKeys_);
    std::swap(frameTexts_, pendingTexts_);

    pressed_.fill(false);
    released_.fill(false);
    for (const auto& e : framePointers_) Apply(e);
    for (const auto& k : frameKeys_) {
        const size_t i = Index(k.key);
        // Both edges compare with held_ before it is updated below. A press and release within one
        // frame sets pressed_ and released_ and leaves held_ false.
        if (k.down && !k.repeat && !held_[i]) pressed_[i] = true;
        if (!k.down && held_[i]) released_[i] = true;
        held_[i] = k.down;
    }
    for (const auto& t : frameTexts_) {
        if (t.type == TextEvent::Composition) composition_ = t.text;
        else composition_.clear();
    }
}

void Input::ReleaseAll() {
    // Queued events go first, so the next frame starts with the releases made here. pointers_ and
    // held_ stay as they are, because BeginFrame needs held_ still true to report a release.
    pendingPointers_.clear();
    pendingKeys_.clear();
    pendingTexts_.clear();
    // Pointers and keys still held would never see their release: let this
    // frame's listeners see them go up, so a drag in progress ends cleanly.
    for (const auto& p : pointers_) pendingPointers_.push_back({p.id, PointerEvent::Up, p.position});
    // Starts at 1 because slot 0 is Key::Unknown, which Index also gives for out-of-range codes.
    for (size_t i = 1; i < held_.size(); ++i)
        if (held_[i]) pendingKeys_.push_back({Key(i), false, false});
    composition_.clear();
}

}   // namespace engine
