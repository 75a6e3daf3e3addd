#pragma once
// A list of listeners that a control calls (a button's click, a field's
// end of edit). Listeners may add or remove listeners while being called:
// the call runs over a copy.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener f) { listeners_.push_back(std::move(f)); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& f : copy) f(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}   // namespace engine
