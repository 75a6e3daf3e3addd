/*
 * Puts higher kill counts first and breaks ties by the earlier kill time; the pointer overload
 * dereferences both arguments, so neither may be null.
 */
#include "ui/CompareByKilled.h"

#include "data/CarInfoItem.h"

bool CompareByKilled(const CarInfoItem& a, const CarInfoItem& b) {
    if (a.killed() != b.killed()) return a.killed() > b.killed();
    return a.lastUpdateKillTime < b.lastUpdateKillTime;
}

bool CompareByKilled(const std::shared_ptr<CarInfoItem>& a, const std::shared_ptr<CarInfoItem>& b) {
    return CompareByKilled(*a, *b);
}
