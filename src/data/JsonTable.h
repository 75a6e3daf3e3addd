#pragma once
// Shared by the built-in tables' sources only: reading a wrapped table text
// ({"Items":[...]}) into records, and loading a table once per run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace json_table {

// Record is filled by a from_json(const nlohmann::json&, Record&) visible at the call.
template <class Wrapper>
void Fill(const std::string& json, Wrapper& wrapper) {
    nlohmann::json::parse(json).at("Items").get_to(wrapper.Items);
}

// The records may carry run state (kill counts, borrowed calling codes): a second load keeps them.
template <class Record>
void LoadOnce(std::optional<std::vector<std::shared_ptr<Record>>>& items, const char* table) {
    if (items) return;
    std::vector<std::shared_ptr<Record>> loaded;
    for (auto& record : Record::template FromJson<Record>(std::string("{\"Items\":") + table + "}"))
        loaded.push_back(std::make_shared<Record>(std::move(record)));
    items = std::move(loaded);
}

}   // namespace json_table
