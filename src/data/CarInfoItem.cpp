/*
 * Turns the built-in driver JSON into the shared record table and stamps each write of a kill
 * count with the time.
 */
#include "data/CarInfoItem.h"

#include "data/JsonTable.h"
#include "engine/core/Clock.h"

std::optional<std::vector<std::shared_ptr<CarInfoItem>>> CarInfoItem::items;

void CarInfoItem::SetKilled(int value) {
    m_killed = value;
    lastUpdateKillTime = LocalTime(std::chrono::milliseconds(engine::Clock::NowMillis()));
}

// Reads only these two keys and throws if either is missing; the score fields keep their defaults.
static void from_json(const nlohmann::json& j, CarInfoItem& item) {
    item.Name = j.at("Name").get<std::string>();
    item.Country = j.at("Country").get<int>();
}

template <>
std::vector<CarInfoItem> CarInfoItem::FromJson<CarInfoItem>(const std::string& json) {
    Wrapper<CarInfoItem> wrapper;
    json_table::Fill(json, wrapper);
    return wrapper.Items;
}

void CarInfoItem::LoadJson() { json_table::LoadOnce(items, jsonContent); }
