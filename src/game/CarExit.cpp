#include "game/CarExit.h"

#include "engine/core/Node.h"
#include "game/Car.h"

void CarExit::OnTriggerExit(const engine::TriggerEvent& e) {
    engine::Node* carNode = carObject.get();
    if (!carNode || !e.other || !e.other->CompareTag("Map")) return;
    // The car's own height decides, not the marker's: a marker that slips out
    // of the island volume while the car is still up on it means nothing.
    if (carNode->position().y >= 0.7f) return;
    if (Car* car = carNode->GetComponent<Car>()) car->CarWillExit();
}
