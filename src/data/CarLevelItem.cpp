/*
 * Turns the built-in JSON of ranking levels into shared records and looks them up by id. LoadJson
 * hands the text to json_table, from_json fills one record from one object, and GetCarLevel
 * searches the result. LoadJson has to run first, as until then the table is empty and each lookup
 * gives null.
 */
#include "data/CarLevelItem.h"

#include "data/JsonTable.h"

// An optional, so that "not loaded yet" differs from a loaded table with no records; GetCarLevel
// relies on this.
std::optional<std::vector<std::shared_ptr<CarLevelItem>>> CarLevelItem::items;

// Compact JSON, one record per source line; adjacent literals join without white space.
const char* const CarLevelItem::jsonContent =
    R"([{"id":1,"grade":"Copper 5","icon":1,"aiprobability":0.1,"upgrade":0,"font":"233,117,37","outline":"138,80,48"},)"
    R"({"id":2,"grade":"Copper 4","icon":1,"aiprobability":0.12,"upgrade":0,"font":"233,117,37","outline":"138,80,48"},)"
    R"({"id":3,"grade":"Copper 3","icon":1,"aiprobability":0.14,"upgrade":0,"font":"233,117,37","outline":"138,80,48"},)"
    R"({"id":4,"grade":"Copper 2","icon":1,"aiprobability":0.16,"upgrade":0,"font":"233,117,37","outline":"138,80,48"},)"
    R"({"id":5,"grade":"Copper 1","icon":1,"aiprobability":0.18,"upgrade":0,"font":"233,117,37","outline":"138,80,48"},)"
    R"({"id":6,"grade":"Silver 5","icon":2,"aiprobability":0.2,"upgrade":1,"font":"127,172,204","outline":"48,90,138"},)"
    R"({"id":7,"grade":"Silver 4","icon":2,"aiprobability":0.22,"upgrade":0,"font":"127,172,204","outline":"48,90,138"},)"
    R"({"id":8,"grade":"Silver 3","icon":2,"aiprobability":0.24,"upgrade":0,"font":"127,172,204","outline":"48,90,138"},)"
    R"({"id":9,"grade":"Silver 2","icon":2,"aiprobability":0.26,"upgrade":0,"font":"127,172,204","outline":"48,90,138"},)"
    R"({"id":10,"grade":"Silver 1","icon":2,"aiprobability":0.28,"upgrade":0,"font":"127,172,204","outline":"48,90,138"},)"
    R"({"id":11,"grade":"Gold 5","icon":3,"aiprobability":0.3,"upgrade":1,"font":"248,183,3","outline":"160,74,11"},)"
    R"({"id":12,"grade":"Gold 4","icon":3,"aiprobability":0.32,"upgrade":0,"font":"248,183,3","outline":"160,74,11"},)"
    R"({"id":13,"grade":"Gold 3","icon":3,"aiprobability":0.34,"upgrade":0,"font":"248,183,3","outline":"160,74,11"},)"
    R"({"id":14,"grade":"Gold 2","icon":3,"aiprobability":0.36,"upgrade":0,"font":"248,183,3","outline":"160,74,11"},)"
    R"({"id":15,"grade":"Gold 1","icon":3,"aiprobability":0.38,"upgrade":0,"font":"248,183,3","outline":"160,74,11"},)"
    R"({"id":16,"grade":"Platinum5","icon":4,"aiprobability":0.4,"upgrade":1,"font":"237,245,255","outline":"79,92,160"},)"
    R"({"id":17,"grade":"Platinum4","icon":4,"aiprobability":0.42,"upgrade":0,"font":"237,245,255","outline":"79,92,160"},)"
    R"({"id":18,"grade":"Platinum3","icon":4,"aiprobability":0.44,"upgrade":0,"font":"237,245,255","outline":"79,92,160"},)"
    R"({"id":19,"grade":"Platinum2","icon":4,"aiprobability":0.46,"upgrade":0,"font":"237,245,255","outline":"79,92,160"},)"
    R"({"id":20,"grade":"Platinum1","icon":4,"aiprobability":0.48,"upgrade":0,"font":"237,245,255","outline":"79,92,160"},)"
    R"({"id":21,"grade":"Diamond 5","icon":5,"aiprobability":0.5,"upgrade":1,"font":"1,196,252","outline":"79,92,160"},)"
    R"({"id":22,"grade":"Diamond 4","icon":5,"aiprobability":0.52,"upgrade":0,"font":"1,196,252","outline":"79,92,160"},)"
    R"({"id":23,"grade":"Diamond 3","icon":5,"aiprobability":0.54,"upgrade":0,"font":"1,196,252","outline":"79,92,160"},)"
    R"({"id":24,"grade":"Diamond 2","icon":5,"aiprobability":0.56,"upgrade":0,"font":"1,196,252","outline":"79,92,160"},)"
    R"({"id":25,"grade":"Diamond 1","icon":5,"aiprobability":0.58,"upgrade":0,"font":"1,196,252","outline":"79,92,160"},)"
    R"({"id":26,"grade":"Master 5","icon":6,"aiprobability":0.6,"upgrade":1,"font":"253,244,81","outline":"229,102,18"},)"
    R"({"id":27,"grade":"Master 4","icon":6,"aiprobability":0.62,"upgrade":0,"font":"253,244,81","outline":"229,102,18"},)"
    R"({"id":28,"grade":"Master 3","icon":6,"aiprobability":0.64,"upgrade":0,"font":"253,244,81","outline":"229,102,18"},)"
    R"({"id":29,"grade":"Master 2","icon":6,"aiprobability":0.66,"upgrade":0,"font":"253,244,81","outline":"229,102,18"},)"
    R"({"id":30,"grade":"Master 1","icon":6,"aiprobability":0.68,"upgrade":0,"font":"253,244,81","outline":"229,102,18"},)"
    R"({"id":31,"grade":"Challenger5","icon":7,"aiprobability":0.7,"upgrade":1,"font":"220,81,255","outline":"133,35,170"},)"
    R"({"id":32,"grade":"Challenger4","icon":7,"aiprobability":0.72,"upgrade":0,"font":"220,81,255","outline":"133,35,170"},)"
    R"({"id":33,"grade":"Challenger3","icon":7,"aiprobability":0.74,"upgrade":0,"font":"220,81,255","outline":"133,35,170"},)"
    R"({"id":34,"grade":"Challenger2","icon":7,"aiprobability":0.76,"upgrade":0,"font":"220,81,255","outline":"133,35,170"},)"
    R"({"id":35,"grade":"Challenger1","icon":7,"aiprobability":0.78,"upgrade":0,"font":"220,81,255","outline":"133,35,170"}])";

// nlohmann::json finds this function by argument-dependent lookup, so it must stay in the same
// namespace as CarLevelItem. Every key is required: at() throws when one is missing, and get
// throws when a value has the wrong type, so a new record in the table needs all seven.
static void from_json(const nlohmann::json& j, CarLevelItem& item) {
    item.id = j.at("id").get<int>();
    item.grade = j.at("grade").get<std::string>();
    // Display text, not a key: the spacing varies, "Gold 5" but "Platinum5", so compare icon or id
    // instead.
    item.icon = j.at("icon").get<int>();
    // Rises by 0.02 a level, from 0.1 at id 1 to 0.78 at id 35.
    item.aiprobability = j.at("aiprobability").get<float>();
    // 1 on the first level of each grade after copper, at ids 6, 11, 16, 21, 26 and 31, and 0 on
    // the others.
    item.upgrade = j.at("upgrade").get<int>();
    // Colours stay as "red,green,blue" decimal text here, so whoever uses them has to split the
    // string. DrawBadge does not read them; it has its own copy in kGrades.
    item.font = j.at("font").get<std::string>();
    item.outline = j.at("outline").get<std::string>();
}

// Parses into a local wrapper and returns its records by value, so calling this neither needs nor
// changes the shared items.
template <>
std::vector<CarLevelItem> CarLevelItem::FromJson<CarLevelItem>(const std::string& json) {
    Wrapper<CarLevelItem> wrapper;
    json_table::Fill(json, wrapper);
    return wrapper.Items;
}

void CarLevelItem::LoadJson() { json_table::LoadOnce(items, jsonContent); }

// Scans for a matching id instead of indexing, so it does not depend on the order of the records,
// and the first match would win if an id were repeated. Id 18 gives "Platinum3" with icon 4, whose
// badge sprite is ranklevel_4. The pointer shares the table's own record, so a change made through
// it is seen by everyone who looks up that id.
std::shared_ptr<CarLevelItem> CarLevelItem::GetCarLevel(int id) {
    // Without this test, a lookup before LoadJson would dereference an empty optional.
    if (!items) return nullptr;
    for (const auto& item : *items)
        if (item->id == id) return item;
    // Ids run from 1 to 35, so 0 or 36 ends here. Callers must check for null, and cannot tell an
    // unknown id from a table not yet loaded.
    return nullptr;
}
