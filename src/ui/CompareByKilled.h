#pragma once
// The kill ordering of the scoreboards and the arena report: more kills
// first; on equal kills, the car that reached its count first.
#include <memory>

class CarInfoItem;

bool CompareByKilled(const CarInfoItem& a, const CarInfoItem& b);
bool CompareByKilled(const std::shared_ptr<CarInfoItem>& a, const std::shared_ptr<CarInfoItem>& b);
