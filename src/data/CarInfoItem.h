#pragma once
// A driver of the built-in driver table, and every car's score record in a
// round: the table's records are handed to computer-driven cars round after
// round, so they are shared and mutable; the player's record is a new object.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CarInfoItem {
public:
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

    std::string Name;   // shown over the car and on the scoreboards
    int Country = 0;    // calling code: flag sprite "UI/Guoqi/" + Country
    static std::optional<std::vector<std::shared_ptr<CarInfoItem>>> items;   // none until LoadJson
    bool isPlayer = false;
    LocalTime lastUpdateKillTime = LocalTime::min();   // local time of the last write of killed

    int killed() const { return m_killed; }
    void SetKilled(int value);   // every write stamps lastUpdateKillTime, also a write of the same value

    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    static void LoadJson();   // once per run; later calls keep the records
    template <class T>
    static std::vector<T> FromJson(const std::string& json);   // defined for CarInfoItem only

private:
    static const char* const jsonContent;
    int m_killed = 0;
};
