#pragma once
// The exit marker under each car: it tells the car when it has left the
// island. Its node carries a small trigger volume.
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

class CarExit : public engine::Behaviour {
public:
    engine::NodeHandle carObject;   // the car node this marker belongs to

protected:
    void OnTriggerExit(const engine::TriggerEvent& e) override;
};
