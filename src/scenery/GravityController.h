#pragma once
// Carried by scenes as a marker; it does nothing.
#include "engine/core/Behaviour.h"

class GravityController : public engine::Behaviour {};
