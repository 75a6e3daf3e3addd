/*
 * Turns a built-in JSON table of car unlock rules into shared records and finds them by car id.
 * LoadJson hands the table text and the static items to the JSON helper, and from_json defines how
 * one JSON object becomes one record. Both lookups read items, so LoadJson has to run before they
 * can find anything. GetCarUnlockItem builds on the index search and translates its sentinel into
 * a null pointer.
 */
#include "data/CarUnlockItem.h"

#include "data/JsonTable.h"

std::optional<std::vector<std::shared_ptr<CarUnlockItem>>> CarUnlockItem::items;

// Compact JSON, one record per source line; adjacent literals join without white space.
const char* const CarUnlockItem::jsonContent =
    R"([{"id":1,"unlocktype":0,"condition":null,"statement":"","sort":1,"gold":0},)"
    R"({"id":2,"unlocktype":3,"condition":null,"statement":"Watch a Video to Unlock","sort":5,"gold":0},)"
    R"({"id":3,"unlocktype":2,"condition":14,"statement":"Reach Ranking Gold 2 to Unlock","sort":8,"gold":0},)"
    R"({"id":4,"unlocktype":1,"condition":5000,"statement":"5000 Coins to Unlock","sort":12,"gold":0},)"
    R"({"id":5,"unlocktype":1,"condition":1000,"statement":"1000 Coins to Unlock","sort":6,"gold":0},)"
    R"({"id":6,"unlocktype":3,"condition":null,"statement":"Watch a Video to Unlock","sort":9,"gold":0},)"
    R"({"id":7,"unlocktype":3,"condition":null,"statement":"Watch a Video to Unlock","sort":11,"gold":0},)"
    R"({"id":8,"unlocktype":1,"condition":2000,"statement":"2000 Coins to Unlock","sort":10,"gold":0},)"
    R"({"id":9,"unlocktype":2,"condition":6,"statement":"Reach Ranking Silver 5 to Unlock","sort":7,"gold":0},)"
    R"({"id":10,"unlocktype":2,"condition":10,"statement":"Reach Ranking Silver 1 to Unlock","sort":13,"gold":0},)"
    R"({"id":11,"unlocktype":0,"condition":null,"statement":"","sort":2,"gold":0},)"
    R"({"id":12,"unlocktype":0,"condition":null,"statement":"","sort":3,"gold":0},)"
    R"({"id":13,"unlocktype":0,"condition":null,"statement":"","sort":4,"gold":0},)"
    R"({"id":14,"unlocktype":1,"condition":12000,"statement":"12000 Coins to Unlock","sort":15,"gold":1},)"
    R"({"id":15,"unlocktype":1,"condition":25000,"statement":"25000 Coins to Unlock","sort":18,"gold":1},)"
    R"({"id":16,"unlocktype":1,"condition":17500,"statement":"17500 Coins to Unlock","sort":16,"gold":1},)"
    R"({"id":17,"unlocktype":2,"condition":35,"statement":"Reach Ranking Challenger 1 to Unlock","sort":23,"gold":1},)"
    R"({"id":18,"unlocktype":1,"condition":45000,"statement":"45000 Coins to Unlock","sort":21,"gold":1},)"
    R"({"id":19,"unlocktype":3,"condition":null,"statement":"Watch a Video to Unlock","sort":19,"gold":1},)"
    R"({"id":20,"unlocktype":2,"condition":20,"statement":"Reach Ranking Platinum 1 to Unlock","sort":17,"gold":1},)"
    R"({"id":21,"unlocktype":1,"condition":10000,"statement":"10000 Coins to Unlock","sort":14,"gold":1},)"
    R"({"id":22,"unlocktype":2,"condition":30,"statement":"Reach Ranking Master 1 to Unlock","sort":22,"gold":1},)"
    R"({"id":23,"unlocktype":2,"condition":25,"statement":"Reach Ranking Diamond 1 to Unlock","sort":20,"gold":1}])";

// The JSON library finds this overload by argument-dependent lookup, so it must stay in the
// namespace of CarUnlockItem. Each key is read with at(), which throws when the key is missing; a
// new record therefore needs all six keys.
static void from_json(const nlohmann::json& j, CarUnlockItem& item) {
    item.id = j.at("id").get<int>();
    item.unlocktype = j.at("unlocktype").get<int>();
    // The key must be present even when its value is null. Reading null as an int would throw,
    // hence the test: car 2 has null and gets 0, car 3 keeps its 14.
    const auto& condition = j.at("condition");
    item.condition = condition.is_null() ? 0 : condition.get<int>();   // free and video cars have none
    item.statement = j.at("statement").get<std::string>();
    item.sort = j.at("sort").get<int>();
    item.gold = j.at("gold").get<int>();
}

template <>
std::vector<CarUnlockItem> CarUnlockItem::FromJson<CarUnlockItem>(const std::string& json) {
    Wrapper<CarUnlockItem> wrapper;
    json_table::Fill(json, wrapper);
    return wrapper.Items;
}

void CarUnlockItem::LoadJson() { json_table::LoadOnce(items, jsonContent); }

// Linear search by id; the first match wins if an id occurs twice. The result is a position in
// items, not the sort value.
int CarUnlockItem::GetCarUnlockItemIndex(int id) {
    // An optional without a value must not be dereferenced, so the unloaded state is answered
    // first.
    if (!items) return NotFoundIndex;
    for (size_t i = 0; i < items->size(); ++i)
        if ((*items)[i]->id == id) return int(i);
    return NotFoundIndex;
}

std::shared_ptr<CarUnlockItem> CarUnlockItem::GetCarUnlockItem(int id) {
    const int index = GetCarUnlockItemIndex(id);
    // The sentinel is the largest int and must be ruled out before it is used as a subscript. The
    // returned pointer shares the stored record, so a change made through it is seen by every
    // other holder.
    return index == NotFoundIndex ? nullptr : (*items)[size_t(index)];
}
