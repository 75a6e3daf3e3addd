#pragma once
// What the round asks of the ad service: one interstitial request per round,
// the show-if-ready after its result, and whether an ad's card covers the
// game (its music rests meanwhile). The ad service (MyAppStart in src/ads)
// implements it, so the round's library does not link the ads'.
class RoundAds {
public:
    inline static RoundAds* Instance = nullptr;   // the ad service while it exists, else none

    virtual void LoadInterstitialButtonClicked() = 0;   // returns at once; the outcome is only logged
    virtual void ShowInterstitialButtonClicked() = 0;   // shows the interstitial if one is ready
    virtual bool AdCardShowing() const = 0;             // an interstitial's or a rewarded video's card is over the game

protected:
    ~RoundAds() = default;   // not owned through this interface
};
