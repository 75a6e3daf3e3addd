#include "data/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

#include "data/CarLevelItem.h"
#include "data/CarUnlockItem.h"
#include "engine/core/Clock.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Saturating.h"
#include "engine/core/Utf8.h"

SaveManager* SaveManager::Instance = nullptr;

namespace {
engine::PreferenceStore& Store() { return engine::PreferenceStore::Shared(); }

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> entries(1);
    for (char ch : text) {
        if (ch == ',') entries.emplace_back();
        else entries.back() += ch;
    }
    return entries;
}

// The device's own date-and-time form (with seconds); nothing parses it back.
std::string LocalDateTimeText() {
    const engine::DateTime now = engine::Clock::Now();
    std::tm tm{};
    tm.tm_year = now.year - 1900;
    tm.tm_mon = now.month - 1;
    tm.tm_mday = now.day;
    tm.tm_hour = now.hour;
    tm.tm_min = now.minute;
    tm.tm_sec = now.second;
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale in the environment: fall back to the culture-neutral form below.
    }
    const std::string culture = out.getloc().name();
    // Without a culture the neutral form keeps all four digits of the year.
    const bool neutral = culture == "C" || culture == "POSIX" || culture.rfind("C.", 0) == 0;
    out << std::put_time(&tm, neutral ? "%m/%d/%Y %H:%M:%S" : "%x %X");
    return out.str();
}
}   // namespace

void SaveManager::Awake() {
    Instance = this;
    // The reading order is part of the stored format's contract: keep it.
    playerSkin = Store().GetInt("palyerCarSkin", playerSkin);
    playerLevel = Store().GetInt("playerCarLevel", playerLevel);
    playerName =
        engine::ToValidUtf8(Store().GetString("playerName", playerName));   // shown and printed: never malformed
    disableShake = Store().GetInt("disableShake", disableShake ? 1 : 0) == 1;
    scenesIndex = Store().GetInt("scenesIndex", scenesIndex);
    // A negative index would later select outside the arena list, just like a too large one.
    if (scenesIndex >= kArenaCount || scenesIndex < 0) scenesIndex = 0;
    killCount = Store().GetInt("killCount", killCount);

    loginTime = Store().GetString("loginTime", loginTime);
    if (loginTime.empty()) {
        SaveLoginTime();
        loginTime = Store().GetString("loginTime", loginTime);
    }

    coinCount = Store().GetInt("coinCount", coinCount);
    playerCarID = Store().GetInt("playerCarID", playerCarID);
    playerUnlockCar = Store().GetString("playerUnlockCar", playerUnlockCar);
    uid = Store().GetString("uid", uid);
    soundOff = Store().GetInt("soundOff", 0) == 1;
    musicOff = Store().GetInt("musicOff", 0) == 1;
}

void SaveManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Each write outside SaveTogether is its own durable transaction in the store, so progress survives a crash right after
// it.
void SaveManager::SavePlayerSkin(int value) {
    playerSkin = value;
    Store().SetInt("palyerCarSkin", value);
}

void SaveManager::SavePlayerLevel(int value) {
    playerLevel = value;
    Store().SetInt("playerCarLevel", value);
}

void SaveManager::SavePlayerName(const std::string& value) {
    playerName = engine::ToValidUtf8(value);
    Store().SetString("playerName", playerName);
}

void SaveManager::SaveShake(bool value) {
    disableShake = value;
    Store().SetInt("disableShake", value ? 1 : 0);
}

void SaveManager::SaveSoundOff(bool value) {
    soundOff = value;
    Store().SetInt("soundOff", value ? 1 : 0);
}

void SaveManager::SaveMusicOff(bool value) {
    musicOff = value;
    Store().SetInt("musicOff", value ? 1 : 0);
}

void SaveManager::SaveScenesIndex(int value) {
    scenesIndex = value;
    Store().SetInt("scenesIndex", value);
}

void SaveManager::SaveKillCount(int kills) {
    killCount = engine::SaturatingAdd(killCount, kills);
    Store().SetInt("killCount", killCount);
}

void SaveManager::SaveLoginTime() { Store().SetString("loginTime", LocalDateTimeText()); }

void SaveManager::SaveCoinCount(int value) {
    coinCount = value;
    Store().SetInt("coinCount", value);
}

void SaveManager::CreditCoins(int coins) {
    const long long balance = (long long)coinCount + coins;
    SaveCoinCount(
        int(std::clamp<long long>(balance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void SaveManager::BuyCar(int carId, int price) {
    // One commit: a crash never keeps the payment without the car.
    SaveTogether([&] {
        SaveCoinCount(coinCount - price);
        SavePlayerUnlockCar(AddUnlockedCar(playerUnlockCar, carId));
    });
}

void SaveManager::SavePlayerCarID(int value) {
    playerCarID = value;
    Store().SetInt("playerCarID", value);
}

void SaveManager::SavePlayerUnlockCar(const std::string& value) {
    playerUnlockCar = value;
    Store().SetString("playerUnlockCar", value);
}

void SaveManager::SaveUid(const std::string& value) {
    uid = value;
    Store().SetString("uid", value);
}

bool SaveManager::MayUseCar(int carId) const {
    const std::shared_ptr<CarUnlockItem> car = CarUnlockItem::GetCarUnlockItem(carId);
    if (!car || car->unlocktype == 0 || IsUnlockedCar(playerUnlockCar, carId)) return true;
    if (car->unlocktype != 2) return false;   // coins or a video, neither spent yet
    // As the garage has it: a level the table lacks holds nothing back.
    const std::shared_ptr<CarLevelItem> level = CarLevelItem::GetCarLevel(car->condition);
    return !level || playerLevel >= level->id;
}

void SaveManager::SaveTogether(const std::function<void()>& writes) {
    engine::PreferenceStore::Group group(Store());
    writes();
}

bool SaveManager::IsUnlockedCar(const std::string& list, int carId) {
    const std::string id = std::to_string(carId);
    for (const auto& entry : SplitAtCommas(list))
        if (entry == id) return true;
    return false;
}

std::string SaveManager::AddUnlockedCar(const std::string& list, int carId) {
    auto entries = SplitAtCommas(list);
    entries.push_back(std::to_string(carId));
    std::string joined;
    for (size_t i = 0; i < entries.size(); ++i) joined += (i ? "," : "") + entries[i];
    return joined;
}
