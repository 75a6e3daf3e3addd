// The data tables' JSON readers: any text either reads as records or throws
// a JSON error; nothing else may happen.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/CarUnlockItem.h"

template <class Item>
static void Read(const std::string& text) {
    try {
        (void)Item::template FromJson<Item>(text);
    } catch (const nlohmann::json::exception&) {
        // a malformed table is reported by its loader; a throw is the contract
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {   // the first byte picks the table
    case 0: Read<CarInfoItem>(text); break;
    case 1: Read<CarLevelItem>(text); break;
    default: Read<CarUnlockItem>(text); break;
    }
    return 0;
}
