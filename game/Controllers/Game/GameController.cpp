#include "game/Controllers/Game/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Events/Events.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Game/NegativeMoneyError.h"
#include "game/Controllers/Game/PlayerPrefsNames.h"
#include "game/State/Bonuses.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

GameController* GameController::current_ = nullptr;

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Current(); }

std::string Key(PlayerPrefsNames name) { return ToString(name); }

// A sum past the largest float would be infinite, and every text and comparison after it wrong:
// it stays at the largest finite amount. Logged once, when the amount reaches it.
float Finite(float value, float previous, const char* what) {
    constexpr float most = std::numeric_limits<float>::max();
    if (!(value > most)) return value;
    if (previous < most) {
        engine::Log::Warning(std::string(what) + " reached the largest amount it can hold (3.4e38); it stays there.");
    }
    return most;
}

}  // namespace

GameController::~GameController() {
    // Only the known controller clears the pointer; destroying another one leaves the known one in
    // place.
    if (current_ == this) current_ = nullptr;
}

GameController* GameController::FindInstance() {
    // Cleared before the search, so that the throw below can't leave a pointer to a destroyed
    // controller behind.
    current_ = nullptr;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("GameController.Instance: no scene is running");
    current_ = scene->FindObjectOfType<GameController>();
    if (!current_) {
        current_ = &scene->CreateObject("GameController").AddComponent<GameController>();
        engine::Log::Info("Could not locate an GameController object. GameController was generated Automatically.");
    }
    return current_;
}

// ---- Saved properties -----------------------------------------------------------------------

void GameController::SetSound(bool value) {
    // The store holds the words "True" and "False", and LoadPlayerPrefs compares with exactly
    // "True": a saved text of any other spelling loads as sound off.
    _sound = value;
    Store().SetString(Key(PlayerPrefsNames::Sound), value ? "True" : "False");
    engine::HostServices::SetSoundPaused(!value);
}

void GameController::SetMoney(float value) {
    if (value < 0) throw NegativeMoneyError();
    value = Finite(value, State().money, "Money");
    State().money = value;
    // Set on every paid cup: the key is made once.
    static const std::string key = Key(PlayerPrefsNames::Money);
    Store().SetFloat(key, value);
}

void GameController::SetTotallyEarned(float value) {
    value = Finite(value, State().totallyEarned, "Money earned");
    State().totallyEarned = value;
    static const std::string key = Key(PlayerPrefsNames::TotallyEarned);
    Store().SetFloat(key, value);
}

void GameController::SetLevel(int32_t value) {
    State().level = value;
    Store().SetInt(Key(PlayerPrefsNames::Level), value);
}

void GameController::SetLastPlay(int64_t ticks) {
    _lastPlay = ticks;
    // TryParseTicks reads this decimal text back in CheckOfflineBonus. An unset time is written as
    // "0", not removed.
    Store().SetString(Key(PlayerPrefsNames::LastPlay), std::to_string(ticks));
}

void GameController::SetRevenueBoostEnd(int64_t ticks) {
    Boosts().revenue.end = ticks;
    Store().SetString(Key(PlayerPrefsNames::RevenueBoostEnd), std::to_string(ticks));
}

void GameController::SetProductionBoostEnd(int64_t ticks) {
    Boosts().production.end = ticks;
    Store().SetString(Key(PlayerPrefsNames::ProductionBoostEnd), std::to_string(ticks));
}

// ---- Money and level ------------------------------------------------------------------------

void GameController::AddMoney(float value, bool addTotalEarned) {
    SetMoney(State().money + value);
    if (addTotalEarned) SetTotallyEarned(State().totallyEarned + value);
    Events::MoneyChanged_Call();
}

uint64_t GameController::GetTotalRevenue() const {
    auto* floor = gameObject().GetComponentInChildren<CoffeeFactory>(true);
    // A missing floor is an error here, not a revenue of 0, which a caller could take for a real
    // result.
    if (!floor) throw std::logic_error("no factory floor under the game controller");
    return floor->GetTotalRevenue();
}

void GameController::MinusMoney(float value) {
    SetMoney(State().money - value);
    Events::MoneyChanged_Call();
}

void GameController::LevelUp() {
    // There is no level above the top of the 32-bit range; wrapping would drop the player to the lowest.
    if (Level() == std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Level can not be higher than " + std::to_string(Level()) + ".");
    SetLevel(Level() + 1);
    Events::LevelUp_Call();
}

void GameController::SetTotalEarned(float totalEarned) { SetTotallyEarned(totalEarned); }

// Levels 1, 2 and 3 give 10, 80 and 270. Level 4 starts the second curve at 640 x 1.6^0 = 640 and
// level 5 gives 1024. From level 25 each further level also multiplies by 0.7, so the growth per
// level falls from 1.6 to 1.6 x 0.7 = 1.12.
uint64_t GameController::GetLevelGoal(int32_t level) {
    float goal;
    if (level <= 3) {
        goal = 10.0f * std::pow(static_cast<float>(level), 3.0f);
    } else {
        goal = 640.0f * std::pow(1.6f, static_cast<float>(level - 4));
        if (level >= 25) goal = std::pow(0.7f, static_cast<float>(level - 24)) * goal;
    }
    // Past about level 190 the float overflows (to infinity, later to NaN as 0.7^n reaches 0):
    // such goals are out of reach, never free. Levels below 1 have no goal.
    if (std::isnan(goal) || goal >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
    // Level 0 gives 0 and level -2 gives 10 x -8 = -80; both end here, because converting a
    // negative float to an unsigned integer is undefined.
    if (goal <= 0) return 0;
    return static_cast<uint64_t>(goal);
}

void GameController::SetOpenedStagesCount() { OpenedStagesCount = CoffeeFactoryLoader::GetOpenedStagesCount(); }

// ---- Loading --------------------------------------------------------------------------------

float GameController::ReadAmount(const std::string& key) {
    const float stored = Store().GetFloat(key);
    // A damaged value would poison every sum after it, and the setter would refuse a negative one
    // and end the whole load: the rest of the progress is kept.
    if (!std::isfinite(stored)) {
        // This test has to come before the one for negative values: NaN < 0 is false, so NaN would
        // pass that one and be returned.
        const char* text = std::isnan(stored) ? "NaN" : (stored > 0 ? "Infinity" : "-Infinity");
        engine::Log::Error("Stored " + key + " is not a finite number (" + text + "); read as 0.");
        return 0;
    }
    if (stored < 0) {
        engine::Log::Error("Stored " + key + " is negative (" + std::to_string(stored) + "); read as 0.");
        return 0;
    }
    return stored;
}

void GameController::LoadPlayerPrefs() {
    engine::KeyValueStore& store = Store();

    const std::string money = Key(PlayerPrefsNames::Money);
    // A missing Money key is what marks the first run. SetMoney(0) creates the key at once, so the
    // next load already counts as a later run.
    if (store.HasKey(money)) {
        SetMoney(ReadAmount(money));
    } else {
        SetFirstLaunch(true);
        SetMoney(0);
    }

    const std::string sound = Key(PlayerPrefsNames::Sound);
    // Without a saved value the sound is on. Going through SetSound also brings the host's sound
    // into line with the flag and writes the key.
    SetSound(store.HasKey(sound) ? store.GetString(sound) == "True" : true);

    const std::string level = Key(PlayerPrefsNames::Level);
    SetLevel(store.HasKey(level) ? store.GetInt(level) : 1);

    const std::string totallyEarned = Key(PlayerPrefsNames::TotallyEarned);
    // Without a saved total the field keeps its 0 and no key is written.
    if (store.HasKey(totallyEarned)) SetTotallyEarned(ReadAmount(totallyEarned));

    LoadWatchedAdsPrefs();
}

// ---- Last play time -------------------------------------------------------------------------

bool GameController::TryParseTicks(std::string_view text, int64_t& ticks) {
    constexpr std::string_view white = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(white);
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(white) - first + 1);
    // std::from_chars doesn't accept a leading plus sign, so it is removed first: " +42 " is
    // trimmed to "+42" and parsed as "42".
    if (text.front() == '+') text.remove_prefix(1);
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" parses as 12 but stops at the "a" and is refused, as
    // is a number too large for 64 bits. The caller's ticks stay unchanged on every failure.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    ticks = value;
    return true;
}

void GameController::CheckOfflineBonus() {
    const std::string text = Store().GetString(Key(PlayerPrefsNames::LastPlay), "0");
    int64_t ticks = 0;
    // Our own writes are always in range; anything else reads as unset.
    if (!TryParseTicks(text, ticks) || ticks < 0 || ticks > engine::Clock::MaxTicks) ticks = 0;
    // Written back as well as kept, so an unreadable text in the store is replaced by "0".
    SetLastPlay(ticks);
}

void GameController::SaveExitTime() { SetLastPlay(engine::Clock::Current().NowLocalTicks()); }

// Losing focus saves the time at any moment, but regaining it reads the time back only once Start
// has finished.
void GameController::OnApplicationFocus(bool focus) {
    if (!focus) {
        SaveExitTime();
    } else if (GameStarted) {
        CheckOfflineBonus();
    }
}

// ---- Timed boosts ---------------------------------------------------------------------------

struct GameController::Boost {
    TimedBoost TimedBoosts::*side;
    engine::TaskHandle GameController::*task;
    void (GameController::*setEnd)(int64_t);
    bool GameController::*second;
    PlayerPrefsNames endKey;
    PlayerPrefsNames secondKey;
    const engine::SceneSignalCall<>* raise;
    BonusType hudBonus;
    const char* parseError;
};

const GameController::Boost GameController::RevenueSide{
    &TimedBoosts::revenue,
    &GameController::_revenueBoost,
    &GameController::SetRevenueBoostEnd,
    &GameController::SecondRevenueBoost,
    PlayerPrefsNames::RevenueBoostEnd,
    PlayerPrefsNames::SecondRevenueBoost,
    &Events::BoostRevenue_Call,
    BonusType::Boost,
    "Error when parse revenue boost end time. ",
};

const GameController::Boost GameController::ProductionSide{
    &TimedBoosts::production,
    &GameController::_productionBoost,
    &GameController::SetProductionBoostEnd,
    &GameController::SecondProductionBoost,
    PlayerPrefsNames::ProductionBoostEnd,
    PlayerPrefsNames::SecondProductionBoost,
    &Events::BoostProduction_Call,
    BonusType::Speed,
    "Error when parse production boost end time. ",
};

void GameController::AddRevenueBoostTime(float boostTime) { AddBoostTime(RevenueSide, boostTime); }
void GameController::AddProductionBoostTime(float boostTime) { AddBoostTime(ProductionSide, boostTime); }
void GameController::StartRevenueBoost() { StartBoost(RevenueSide); }
void GameController::StartProductionBoost() { StartBoost(ProductionSide); }
void GameController::CheckRevenueBoost() { CheckBoost(RevenueSide); }
void GameController::CheckProductionBoost() { CheckBoost(ProductionSide); }
void GameController::CheckSecondRevenueBoost() { CheckSecondBoost(RevenueSide); }
void GameController::CheckSecondProductionBoost() { CheckSecondBoost(ProductionSide); }
// Passes its own address along, so that the shared check can unsubscribe exactly this handler from
// LevelUp.
void GameController::CheckRevenueBoostButton() { CheckBoostButton(RevenueSide, &GameController::CheckRevenueBoostButton); }
void GameController::CheckProductionBoostButton() {
    CheckBoostButton(ProductionSide, &GameController::CheckProductionBoostButton);
}

void GameController::AddBoostTime(const Boost& boost, float boostTime) {
    if (!std::isfinite(boostTime)) {
        throw std::invalid_argument("Boost time must be a finite number of seconds, not " + std::to_string(boostTime) + ".");
    }
    const int64_t now = engine::Clock::Current().NowLocalTicks();
    const int64_t from = std::max((Boosts().*boost.side).end, now);
    // Whole milliseconds, as the phone's calendar adds seconds.
    const double added = std::round(static_cast<double>(boostTime) * 1000.0) * engine::Clock::TicksPerMillisecond;
    const double target = static_cast<double>(from) + added;
    int64_t end;
    if (target >= static_cast<double>(engine::Clock::MaxTicks)) {
        end = engine::Clock::MaxTicks;   // the calendar ends there; the boost simply runs to it
    } else if (target <= 0) {
        end = 0;
    } else {
        end = from + static_cast<int64_t>(added);
    }
    (this->*boost.setEnd)(end);
    StartBoost(boost);
}

void GameController::StartBoost(const Boost& boost) {
    engine::TaskHandle& task = this->*boost.task;
    // Only one task runs per boost. A running one needs no restart, as it sees a later end by
    // itself; the event below is raised in both cases.
    if (!task.IsRunning()) {
        // The first step runs here; a boost already over has ended (and left no handle) by the return.
        const engine::TaskHandle started = StartCoroutine(BoostTask(boost));
        if (started.IsRunning()) task = started;
    }
    (*boost.raise)();
}

engine::Task GameController::BoostTask(const Boost& boost) {
    TimedBoost& side = Boosts().*boost.side;
    side.running = true;
    while (engine::Clock::Current().NowLocalTicks() < side.end) co_await engine::NextFrame{};
    side.running = false;
    this->*boost.task = {};
    (this->*boost.setEnd)(0);
    // The second boost is offered again with the next boost; the flag of this run stays.
    Store().SetInt(Key(boost.secondKey), 0);
}

void GameController::CheckBoost(const Boost& boost) {
    engine::KeyValueStore& store = Store();
    const std::string key = Key(boost.endKey);
    if (store.HasKey(key)) {
        const std::string text = store.GetString(key);
        int64_t ticks = 0;
        std::string why;
        if (!TryParseTicks(text, ticks)) {
            why = "\"" + engine::Log::Outside(text) + "\" is not a whole number of ticks.";
        } else if (ticks < 0 || ticks > engine::Clock::MaxTicks) {
            why = std::to_string(ticks) + " ticks lie outside the calendar (0 to " +
                  std::to_string(engine::Clock::MaxTicks) + ").";
        }
        if (why.empty()) {
            (this->*boost.setEnd)(ticks);
        } else {
            (this->*boost.setEnd)(0);
            engine::Log::Error(std::string(boost.parseError) + why);
        }
    }
    const int64_t end = (Boosts().*boost.side).end;
    if (end == 0) return;
    // The HUD shows the boost as its bonus; a scene without the HUD (or that timer) shows nothing.
    Bonuses& bonuses = Bonuses::Of(*scene());
    if (!bonuses.IsRunning(boost.hudBonus)) {
        bonuses.Show(boost.hudBonus, engine::Clock::Current().LocalTicksToUnixSeconds(end));
    }
    StartBoost(boost);
}

void GameController::CheckSecondBoost(const Boost& boost) {
    const std::string key = Key(boost.secondKey);
    // Only ever sets the flag; a stored 0 or a missing key leaves it as it is.
    if (Store().HasKey(key) && Store().GetInt(key) == 1) this->*boost.second = true;
}

void GameController::CheckBoostButton(const Boost& boost, void (GameController::*self)()) {
    if (Level() < 2) return;
    Events::LevelUp.Unsubscribe(this, self);
    // The bar's button listens: it hides itself now, or when it wakes if it has not yet.
    if (this->*boost.second) {
        TimedBoost& side = Boosts().*boost.side;
        side.buttonWithdrawn = true;
        side.ButtonWithdrawn.Raise();
    }
}

// ---- Stage-unlock advert counters -----------------------------------------------------------

std::string GameController::StageAdsWatchedKey(int32_t r) {
    // Relies on the enumerators from Stage2AdsWatched onwards being consecutive and in stage
    // order: r = 1 gives that one itself, r = 29 the one 28 places after it.
    return Key(static_cast<PlayerPrefsNames>(static_cast<int32_t>(PlayerPrefsNames::Stage2AdsWatched) + r - 1));
}

void GameController::LoadWatchedAdsPrefs() {
    engine::KeyValueStore& store = Store();
    std::vector<int32_t>& watchedAdsForStageUnlock = Adverts().watchedAdsForStageUnlock;
    watchedAdsForStageUnlock.assign(Adverts().neededAdsForStageUnlock.size(), 0);
    for (int32_t r = 1; r < ResourceTypesCount; ++r) {
        const std::string key = StageAdsWatchedKey(r);
        if (!store.HasKey(key)) continue;
        if (static_cast<size_t>(r) >= watchedAdsForStageUnlock.size()) {
            // The scene lost this stage's needed count; the saved one waits in the store.
            engine::Log::Warning(key + " is saved but the scene gives no advert count for stage " +
                                 std::to_string(r + 1) + "; left in the store.");
            continue;
        }
        watchedAdsForStageUnlock[static_cast<size_t>(r)] = store.GetInt(key);
    }
}

void GameController::AddAdsForUnlock(ResourceTypes resourceType) {
    const int32_t r = static_cast<int32_t>(resourceType);
    std::vector<int32_t>& watchedAdsForStageUnlock = Adverts().watchedAdsForStageUnlock;
    if (r < 0 || r >= ResourceTypesCount || static_cast<size_t>(r) >= watchedAdsForStageUnlock.size()) {
        engine::Log::Error("AddAdsForUnlock: stage index " + std::to_string(r) +
                           " has no advert counter; nothing counted.");
        return;
    }
    int32_t& watched = watchedAdsForStageUnlock[static_cast<size_t>(r)];
    watched += 1;
    // Stage 1 is open from the start and has no key.
    if (r >= 1) Store().SetInt(StageAdsWatchedKey(r), watched);
}

// ---- Cups -----------------------------------------------------------------------------------

void GameController::AddCup(ResourceTypes resourceType) {
    SetCupsCount(_cupsCount + 1);
    // Every cup counts down, including the one handled by the early return below. That return
    // keeps a single cup from asking for a bonus cup twice, once here and once through
    // CheckBonusCup.
    nextRandomCup -= 1;
    // The third cup of the very first run becomes a bonus cup on stage 1.
    if (_cupsCount == 3 && _firstLaunch) {
        Events::CreateBonusCup_Call(ResourceTypes::Resource1);
        return;
    }
    CheckBonusCup(resourceType);
}

void GameController::CheckBonusCup(ResourceTypes resourceType) {
    if (nextRandomCup < 0) {
        // Past zero the countdown would never come round again: no more bonus cups this run.
        engine::Log::Warning("nextRandomCup is " + std::to_string(nextRandomCup) + "; a new countdown is drawn.");
        SetNextRandomCup();
        return;
    }
    if (nextRandomCup == 0 || Bonuses::Of(*scene()).IsRunning(BonusType::Cups)) {
        SetNextRandomCup();
        Events::CreateBonusCup_Call(resourceType);
    }
}

void GameController::SetNextRandomCup() { nextRandomCup = engine::Random::Current().RangeInclusive(10, 20); }

// ---- Lifecycle ------------------------------------------------------------------------------

void GameController::LoadBonusCupsPrefabs() {
    for (size_t i = 0; i < bonusCupsPrefabs.size(); ++i) {
        // Array index 0 belongs to "BonusCup1", so the paths run from 1 up to the array size.
        const std::string path = "CoffeeCups/BonusCup" + std::to_string(i + 1);
        // A missing one stays empty; only the machine that picks it complains.
        bonusCupsPrefabs[i] = engine::Resources::Load(path);
    }
}

void GameController::Awake() {
    // Loaded before the handlers are subscribed, so none of them works with the fields' initial
    // values, such as level 0.
    LoadPlayerPrefs();
    LoadBonusCupsPrefabs();
    Events::CupMovingStarted.Subscribe(this, &GameController::AddCup);
    Events::StageUnlocked.Subscribe(this, &GameController::SetOpenedStagesCount);
    // Both stay until the level is 2 or more; they unsubscribe themselves.
    Events::LevelUp.Subscribe(this, &GameController::CheckRevenueBoostButton);
    Events::LevelUp.Subscribe(this, &GameController::CheckProductionBoostButton);
}

void GameController::Start() {
    SetOpenedStagesCount();
    SetNextRandomCup();
    // In this order: a boost that ran out while the game was closed clears its second-boost key
    // before that key is read, so the button is offered again.
    CheckRevenueBoost();
    CheckSecondRevenueBoost();
    CheckRevenueBoostButton();
    CheckProductionBoost();
    CheckSecondProductionBoost();
    CheckProductionBoostButton();
    // Set last, because OnApplicationFocus uses it to tell that the start-up steps are over.
    GameStarted = true;
}

// Ends the subscriptions to cup and stage events with the same object and method pairs that Awake
// used, so later events no longer call a destroyed controller.
void GameController::OnDestroy() {
    Events::CupMovingStarted.Unsubscribe(this, &GameController::AddCup);
    Events::StageUnlocked.Unsubscribe(this, &GameController::SetOpenedStagesCount);
}
