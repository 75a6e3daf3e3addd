#pragma once
// The lobby panel's behaviour. The screen manager finds the lobby among its
// panels by this behaviour, hides it while a dialog or the garage is open and
// shows it again afterwards.
#include "engine/core/Behaviour.h"

class WaitingUI : public engine::Behaviour {};
