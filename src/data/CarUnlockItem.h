#pragma once
// The unlock rule of one car of the garage.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CarUnlockItem {
public:
    int id = 0;              // car model id, as in SaveManager::playerCarID
    int unlocktype = 0;      // 0 free, 1 coins, 2 ranking level, 3 video
    int condition = 0;       // price (type 1) or level id (type 2); 0 where the table has null
    std::string statement;   // shown for a locked car
    int sort = 0;            // place in the garage, ascending
    int gold = 0;

    static std::optional<std::vector<std::shared_ptr<CarUnlockItem>>> items;   // none until LoadJson

    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    static constexpr int NotFoundIndex = std::numeric_limits<int>::max();

    static void LoadJson();   // once per run; later calls keep the records
    template <class T>
    static std::vector<T> FromJson(const std::string& json);          // defined for CarUnlockItem only
    static int GetCarUnlockItemIndex(int id);                         // NotFoundIndex before loading or when absent
    static std::shared_ptr<CarUnlockItem> GetCarUnlockItem(int id);   // nullptr when the index is not found

private:
    static const char* const jsonContent;
};
