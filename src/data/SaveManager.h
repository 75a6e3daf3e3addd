#pragma once
// The player's progress across runs. Every value is read from the preference
// store once, at creation, into the public fields below; every change goes
// through a Save… operation, which updates the field and writes its key at once.
// Changes that belong together (a purchase, a round's result) are made inside
// SaveTogether, so they reach the store in one transaction.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

class SaveManager : public engine::Behaviour {
public:
    static SaveManager* Instance;   // the one SaveManager, set at creation

    int playerSkin = 1;              // "palyerCarSkin"
    int playerCarID = 1;             // "playerCarID": a car id of the unlock table
    std::string playerUnlockCar;     // "playerUnlockCar": ids bought or unlocked by video, joined with ","
    int playerLevel = 1;             // "playerCarLevel": a level id of the level table
    std::string playerName;          // "playerName"
    bool disableShake = false;       // "disableShake": stored 1 or 0; only a stored 1 reads as true
    bool soundOff = false;           // "soundOff": 1 for off; 0 or absent for on
    bool musicOff = false;           // "musicOff": 1 for off; 0 or absent for on
    int scenesIndex = 0;             // "scenesIndex": arena of the next round; out-of-range reads as 0
    int killCount = 0;               // "killCount": lifetime total, only added to, stops at the int maximum
    int coinCount = 0;               // "coinCount"
    int coinChangeValue = 0;         // memory only: a coin change the lobby animates once
    std::string uid;                 // "uid"
    std::string loginTime;           // "loginTime": local time of the first start, written once
    std::string debugProxyAddress;   // memory only

    void SavePlayerSkin(int value);
    void SavePlayerLevel(int value);
    void SavePlayerName(const std::string& value);
    void SaveShake(bool value);
    void SaveSoundOff(bool value);
    void SaveMusicOff(bool value);
    void SaveScenesIndex(int value);
    void SaveKillCount(int kills);   // adds to the lifetime total
    void SaveLoginTime();            // stores the current local time; the field is left as it was
    void SaveCoinCount(int value);   // the new balance, not a change
    // Coins earned (a round's pay, a bonus): the balance grows and is stored
    // at once; it stops at the largest 32-bit balance instead of wrapping.
    void CreditCoins(int coins);
    // A purchase: the price leaves the balance and the car joins the unlocked
    // list. The one place where both keys are written together.
    void BuyCar(int carId, int price);
    void SavePlayerCarID(int value);
    void SavePlayerUnlockCar(const std::string& value);
    void SaveUid(const std::string& value);

    // Runs `writes` (calls of the Save… operations) and commits what they wrote as one group.
    static void SaveTogether(const std::function<void()>& writes);

    // The unlocked-car list: entries split at ","; empty entries (the leading
    // comma of the first addition) match no id.
    static bool IsUnlockedCar(const std::string& list, int carId);
    // Whether the player may drive the car now: free, bought or watched
    // (listed), or opened by the ranking level; a car the unlock table does
    // not know (or no table yet) is not held back.
    bool MayUseCar(int carId) const;
    static std::string AddUnlockedCar(const std::string& list, int carId);   // appends one entry

    static constexpr int kArenaCount = 15;   // stored arena indexes outside 0…14 read as 0

protected:
    void Awake() override;
    void OnDestroy() override;
};
