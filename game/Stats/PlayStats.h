#pragma once
#include <cfloat>
#include <cstdint>
#include <string>

#include "game/Model/ResourceTypes.h"
#include "game/Model/BonusType.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDumpFields.h"

// The player's lifetime figures for the statistics panel, counted from the game's events and kept
// in the store under keys of our own ("Stats.*"), so they are saved with everything else and a
// crash costs no more of them than of the money. Counting never changes what the game does.
class PlayStats : public engine::ComponentOf<PlayStats>, public engine::IDumpFields {
public:
    static constexpr const char* PlayTimeKey = "Stats.PlayTime";   // seconds
    static constexpr const char* CupsServedKey = "Stats.CupsServed";
    static constexpr const char* MoneyEarnedKey = "Stats.MoneyEarned";
    static constexpr const char* UpgradesBoughtKey = "Stats.UpgradesBought";
    static constexpr const char* StagesOpenedKey = "Stats.StagesOpened";
    static constexpr const char* HighestLevelKey = "Stats.HighestLevel";
    static constexpr const char* AdvertsWatchedKey = "Stats.AdvertsWatched";
    static constexpr const char* BonusesTakenKey = "Stats.BonusesTaken";

    // Seconds of play: frame time while the window has focus and is not minimised (a stepped
    // run's fixed frames).
    double PlayTime() const { return _playTime; }
    // Cups that started to ride (the game's own count of a served cup).
    uint64_t CupsServed() const { return _cupsServed; }
    // Every rise of the money: cups, rewards, bonuses.
    double MoneyEarned() const { return _moneyEarned; }
    uint64_t UpgradesBought() const { return _upgradesBought; }
    // The most stages the factory has had open, and the highest level reached.
    int64_t StagesOpened() const { return _stagesOpened; }
    int64_t HighestLevel() const { return _highestLevel; }
    // Rewarded adverts watched to their reward.
    uint64_t AdvertsWatched() const { return _advertsWatched; }
    // HUD bonuses granted and bonus cups pressed.
    uint64_t BonusesTaken() const { return _bonusesTaken; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;

    // "stats": every figure, play time in seconds.
    void AddDumpFields(nlohmann::json& entry) const override;

    // A stored count: decimal digits only, at most `most`. Anything else reads as 0 with one log line.
    static uint64_t ReadCount(const std::string& key, uint64_t most = UINT64_MAX);
    // A stored amount: a finite number from 0 to `most`. Anything else reads as 0 with one log line.
    static double ReadAmount(const std::string& key, double most = DBL_MAX);

private:
    void OnCupMovingStarted(ResourceTypes stage);
    void OnUpgradeBought(ResourceTypes stage);
    void OnMoneyChanged();
    void OnBonusCupPressed();
    void OnBonusTaken(BonusType type);
    void OnAdvertRewarded();
    void CheckHighs();
    void SavePlayTime();
    static void Add(uint64_t& count, const char* key);

    double _playTime = 0;
    uint64_t _cupsServed = 0;
    double _moneyEarned = 0;
    uint64_t _upgradesBought = 0;
    int64_t _stagesOpened = 0;
    int64_t _highestLevel = 0;
    uint64_t _advertsWatched = 0;
    uint64_t _bonusesTaken = 0;

    bool _focused = true;
    bool _paused = false;
    int64_t _savedSeconds = 0;   // the whole seconds of the play time last written
    double _lastMoney = 0;
    engine::AdSdk* _sdk = nullptr;
    engine::ScopedConnection _reward;
};
