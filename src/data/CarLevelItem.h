#pragma once
// A ranking level of the built-in level table (35 levels in seven grades).
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CarLevelItem {
public:
    std::string grade;         // display name, e.g. "Gold 2"
    int id = 0;                // level number, 1 to 35
    int icon = 0;              // badge number 1 to 7: "UI/Wating/ranklevel_" + icon
    float aiprobability = 0;   // chance that a computer-driven car chooses to chase
    int upgrade = 0;           // 1 on the first level of each new grade
    std::string font;          // name colour "r,g,b"
    std::string outline;       // outline colour "r,g,b"; carried, not drawn

    static std::optional<std::vector<std::shared_ptr<CarLevelItem>>> items;   // none until LoadJson

    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    static void LoadJson();   // once per run; later calls keep the records
    template <class T>
    static std::vector<T> FromJson(const std::string& json);    // defined for CarLevelItem only
    static std::shared_ptr<CarLevelItem> GetCarLevel(int id);   // nullptr before loading or when absent

    int LevelScore() const { return 15 * id + 15; }

private:
    static const char* const jsonContent;
};
