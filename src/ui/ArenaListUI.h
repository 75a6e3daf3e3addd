#pragma once
// The arena entry dialog: close back to the lobby, or choose the timed arena.
#include "engine/core/Behaviour.h"

class ArenaListUI : public engine::Behaviour {
public:
    static constexpr const char* kPath = "Prefab/UI/ArenaList";

    void ArenaCloseAction();
    void ArenaTimeLimitAction();
};
