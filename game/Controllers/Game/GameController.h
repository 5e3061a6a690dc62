#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Model/ResourceTypes.h"
#include "game/State/TimedBoosts.h"
#include "game/State/UnlockAdverts.h"
#include "game/State/Wallet.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

// The one game-state component of the scene: the player's money, totals, level and sound flag, the
// last play time, the timed boosts, the stage-unlock advert counters (kept in UnlockAdverts) and the
// bonus-cup countdown.
// Every saved value is written to the key-value store the moment it changes; flushing the store is
// the host's business, never this class's.
//
// Timestamps are local wall-clock times in 100-ns ticks since 0001-01-01, 0 meaning unset, saved as
// the decimal text of the ticks.
class GameController : public engine::ComponentOf<GameController> {
public:
    // The first active controller of the scene, found on first use; made (and logged) when the
    // scene has none. Never null. Asked by every cup and button on every frame and paid cup: the
    // known one is answered inline.
    static GameController* Instance() {
        if (current_ && !current_->IsDestroyed()) return current_;
        return FindInstance();
    }
    ~GameController() override;

    // Saved properties: each setter stores the field, then writes its key at once.
    bool Sound() const { return _sound; }
    // Also pauses all of the host's sound when false and resumes it when true.
    void SetSound(bool value);
    float Money() const { return State().money; }
    // Throws NegativeMoneyError for a value below 0; nothing changes then.
    void SetMoney(float value);
    float TotallyEarned() const { return State().totallyEarned; }
    void SetTotallyEarned(float value);
    int32_t Level() const { return State().level; }
    void SetLevel(int32_t value);
    int64_t LastPlay() const { return _lastPlay; }
    void SetLastPlay(int64_t ticks);
    int64_t RevenueBoostEnd() const { return Boosts().revenue.end; }
    void SetRevenueBoostEnd(int64_t ticks);
    int64_t ProductionBoostEnd() const { return Boosts().production.end; }
    void SetProductionBoostEnd(int64_t ticks);

    // Set by this class only.
    // True when the store held no Money at creation: the very first run.
    bool FirstLaunch() const { return _firstLaunch; }
    // Cups that have started to ride in this run, all stages together.
    uint64_t CupsCount() const { return _cupsCount; }
    bool RevenueBoosted() const { return Boosts().revenue.running; }
    bool ProductionBoosted() const { return Boosts().production.running; }

    // Whether a rewarded advert can be shown; kept by the advert manager.
    bool RewardedLoaded = false;
    // Cups left until the next random bonus cup.
    int32_t nextRandomCup = 15;
    // Templates "CoffeeCups/BonusCup1" ... "BonusCup4"; empty until loaded.
    std::array<engine::Handle<engine::GameObject>, 4> bonusCupsPrefabs;
    // Revenue of the machine whose bonus cup was pressed last.
    uint64_t RevenueBonusCup = 0;
    // Set once the before-first-frame steps are done.
    bool GameStarted = false;
    // Opened stages of the factory model.
    int32_t OpenedStagesCount = 0;
    bool SecondRevenueBoost = false;
    bool SecondProductionBoost = false;

    // Money += value (and the total earned with it when asked), then MoneyChanged.
    void AddMoney(float value, bool addTotalEarned);
    // Money -= value, then MoneyChanged. Throws NegativeMoneyError (and raises nothing) when the
    // money would go below 0.
    void MinusMoney(float value);
    // Level + 1, then LevelUp.
    void LevelUp();
    void SetTotalEarned(float totalEarned);
    // The money goal of a level in single precision, truncated: 10 x level^3 up to level 3, then
    // 60 % more a level up to 24 and 12 % more a level after it.
    static uint64_t GetLevelGoal(int32_t level);
    // OpenedStagesCount := the opened stages of the loaded factory. Handler of StageUnlocked.
    void SetOpenedStagesCount();
    // Revenue per cup of every opened stage, from the floor controller among the descendants.
    uint64_t GetTotalRevenue() const;

    // Re-reads the last play time from the store; a text that is not a valid timestamp reads as 0.
    void CheckOfflineBonus();

    // Timed boosts: adds seconds to the boost's end time (from now when it has already passed) and
    // starts it if it is not running. Time added while it runs extends it. An end past the last
    // valid timestamp stops there. Throws std::invalid_argument, changing nothing, for NaN or an
    // infinite length.
    void AddRevenueBoostTime(float boostTime);
    void AddProductionBoostTime(float boostTime);

    // One more advert watched for the stage, saved for stages 2 to 30. A stage without a counter is
    // refused with a log line.
    void AddAdsForUnlock(ResourceTypes resourceType);

    // Counts a cup that started to ride. Handler of CupMovingStarted.
    void AddCup(ResourceTypes resourceType);
    // Turns the stage's riding cup into a bonus cup when the countdown is out or the Cups bonus
    // runs, and draws a new countdown then.
    void CheckBonusCup(ResourceTypes resourceType);
    // nextRandomCup := a random integer from 10 to 20 inclusive.
    void SetNextRandomCup();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    // What differs between the two boosts; the twins share every step below.
    struct Boost;
    static const Boost RevenueSide;
    static const Boost ProductionSide;

    void StartRevenueBoost();
    void StartProductionBoost();
    // Start-up restore, in this order per boost; the button checks also handle LevelUp until the
    // level is 2 or more, and withdraw the boost's button (TimedBoosts) once its second boost was taken.
    void CheckRevenueBoost();
    void CheckSecondRevenueBoost();
    void CheckRevenueBoostButton();
    void CheckProductionBoost();
    void CheckSecondProductionBoost();
    void CheckProductionBoostButton();
    void AddBoostTime(const Boost& boost, float boostTime);
    void StartBoost(const Boost& boost);
    // Runs while the boost does: true flag, one clock check a frame, then everything reset.
    engine::Task BoostTask(const Boost& boost);
    void CheckBoost(const Boost& boost);
    void CheckSecondBoost(const Boost& boost);
    void CheckBoostButton(const Boost& boost, void (GameController::*self)());

    void LoadPlayerPrefs();
    void LoadBonusCupsPrefabs();
    // A stored amount of money (Money, TotallyEarned); NaN, infinite or negative reads as 0 with a log line.
    static float ReadAmount(const std::string& key);
    void LoadWatchedAdsPrefs();
    void SaveExitTime();
    void SetFirstLaunch(bool value) { _firstLaunch = value; }
    void SetCupsCount(uint64_t value) { _cupsCount = value; }
    // Decimal ticks as the phone's parser reads them: surrounding white space and one sign allowed.
    static bool TryParseTicks(std::string_view text, int64_t& ticks);
    // The key of stage index r (1 to 29): "Stage" + (r + 1) + "AdsWatched".
    static std::string StageAdsWatchedKey(int32_t r);

    static GameController* FindInstance();
    // Cleared by the destructor, so it never points at freed memory; a destroyed controller still
    // in memory is passed over by the check in Instance().
    static GameController* current_;

    bool _sound = false;
    // The scene's wallet, found at the first look: money and level live there.
    Wallet& State() const {
        if (!wallet_) wallet_ = &Wallet::Of(*scene());
        return *wallet_;
    }
    mutable Wallet* wallet_ = nullptr;
    int64_t _lastPlay = 0;
    bool _firstLaunch = false;
    uint64_t _cupsCount = 0;
    // The timed boosts' watching tasks; whether they run and until when is the scene's TimedBoosts.
    engine::TaskHandle _revenueBoost;
    engine::TaskHandle _productionBoost;
    TimedBoosts& Boosts() const {
        if (!boosts_) boosts_ = &TimedBoosts::Of(*scene());
        return *boosts_;
    }
    mutable TimedBoosts* boosts_ = nullptr;
    UnlockAdverts& Adverts() const { return UnlockAdverts::Of(*scene()); }
};
