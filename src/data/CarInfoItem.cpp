#include "data/CarInfoItem.h"

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

std::optional<std::vector<std::shared_ptr<CarInfoItem>>> CarInfoItem::items;

void CarInfoItem::SetKilled(int value) {
    m_killed = value;
    lastUpdateKillTime = LocalTime(std::chrono::milliseconds(engine::Clock::NowMillis()));
}

static void from_json(const nlohmann::json& j, CarInfoItem& item) {
    item.Name = j.at("Name").get<std::string>();
    item.Country = j.at("Country").get<int>();
}

template <>
std::vector<CarInfoItem> CarInfoItem::FromJson<CarInfoItem>(const std::string& json) {
    Wrapper<CarInfoItem> wrapper;
    const auto parsed = nlohmann::json::parse(json);
    for (const auto& record : parsed.at("Items")) {
        CarInfoItem item;
        from_json(record, item);
        wrapper.Items.push_back(std::move(item));
    }
    return wrapper.Items;
}

void CarInfoItem::LoadJson() {
    if (items) return;   // the records carry kill counts and borrowed calling codes for the whole run
    std::vector<std::shared_ptr<CarInfoItem>> loaded;
    for (auto& item : FromJson<CarInfoItem>(std::string("{\"Items\":") + jsonContent + "}"))
        loaded.push_back(std::make_shared<CarInfoItem>(std::move(item)));
    items = std::move(loaded);
}
