#include "game/Stats/PlayStats.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace {

// Handed back by the store for a key of another type, which it logs itself.
constexpr std::string_view WrongType = "\x01";

// The key's text, or nothing when it is absent or (logged by the store) not a text.
bool StoredText(const std::string& key, std::string& text) {
    const engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasKey(key)) return false;
    text = store.GetString(key, WrongType);
    return text != WrongType;
}

void LogBad(const std::string& key, const std::string& text, const char* what) {
    engine::Log::Error("PlayStats: \"" + key + "\" holds \"" + engine::Log::Outside(text) + "\", not " + what + "; it reads as 0");
}

void WriteCount(const char* key, uint64_t value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    engine::KeyValueStore::Current().SetString(key, std::string_view(buffer, static_cast<size_t>(r.ptr - buffer)));
}

void WriteAmount(const char* key, double value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    engine::KeyValueStore::Current().SetString(key, std::string_view(buffer, static_cast<size_t>(r.ptr - buffer)));
}

}  // namespace

uint64_t PlayStats::ReadCount(const std::string& key, uint64_t most) {
    std::string text;
    if (!StoredText(key, text)) return 0;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign and no space, as a count written by us never has.
    const auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end || value > most) {
        LogBad(key, text, "a count");
        return 0;
    }
    return value;
}

double PlayStats::ReadAmount(const std::string& key, double most) {
    std::string text;
    if (!StoredText(key, text)) return 0;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(value) || value < 0 ||
        value > most) {
        LogBad(key, text, "an amount");
        return 0;
    }
    return value;
}

void PlayStats::Awake() {
    // A play time beyond what a double counts to the second was never ours.
    _playTime = ReadAmount(PlayTimeKey, 0x1p53);
    _savedSeconds = static_cast<int64_t>(_playTime);
    _cupsServed = ReadCount(CupsServedKey);
    _moneyEarned = ReadAmount(MoneyEarnedKey);
    _upgradesBought = ReadCount(UpgradesBoughtKey);
    // Levels and stage counts are 32-bit in the game: a larger stored mark is no mark of ours.
    _stagesOpened = static_cast<int64_t>(ReadCount(StagesOpenedKey, INT32_MAX));
    _highestLevel = static_cast<int64_t>(ReadCount(HighestLevelKey, INT32_MAX));
    _advertsWatched = ReadCount(AdvertsWatchedKey);
    _bonusesTaken = ReadCount(BonusesTakenKey);
}

void PlayStats::Start() {
    _lastMoney = GameController::Instance()->Money();
    CheckHighs();
    Events::CupMovingStarted.Subscribe(this, &PlayStats::OnCupMovingStarted);
    Events::UpgradeBought.Subscribe(this, &PlayStats::OnUpgradeBought);
    Events::MoneyChanged.Subscribe(this, &PlayStats::OnMoneyChanged);
    Events::BonusCupPressed.Subscribe(this, &PlayStats::OnBonusCupPressed);
    Events::BonusTaken.Subscribe(this, &PlayStats::OnBonusTaken);
    _sdk = engine::AdSdk::Current();
    if (_sdk) {
        engine::Handle<PlayStats> self(this);
        _reward = _sdk->Rewarded.OnAdReceivedReward.Connect(
            [self](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
                if (PlayStats* me = self.Get()) me->OnAdvertRewarded();
            });
    }
}

void PlayStats::OnDestroy() {
    // A scene torn down without a focus loss first keeps its last fraction of a second too.
    SavePlayTime();
    Events::CupMovingStarted.Unsubscribe(this, &PlayStats::OnCupMovingStarted);
    Events::UpgradeBought.Unsubscribe(this, &PlayStats::OnUpgradeBought);
    Events::MoneyChanged.Unsubscribe(this, &PlayStats::OnMoneyChanged);
    Events::BonusCupPressed.Unsubscribe(this, &PlayStats::OnBonusCupPressed);
    Events::BonusTaken.Unsubscribe(this, &PlayStats::OnBonusTaken);
    _reward.Disconnect();
    _sdk = nullptr;
}

void PlayStats::Update() {
    if (_focused && !_paused) {
        _playTime += engine::Time::unscaledDeltaTime();
        // Once a second, not every frame: the store's timed save need not run for a fraction.
        // Focus loss, pause and quit write the exact figure.
        if (static_cast<int64_t>(_playTime) != _savedSeconds) SavePlayTime();
    }
    CheckHighs();
}

void PlayStats::OnApplicationFocus(bool focus) {
    _focused = focus;
    // The host saves the store right after a focus loss or a pause: it gets the last second too.
    if (!focus) SavePlayTime();
}

void PlayStats::OnApplicationPause(bool paused) {
    _paused = paused;
    if (paused) SavePlayTime();
}

void PlayStats::SavePlayTime() {
    _savedSeconds = static_cast<int64_t>(_playTime);
    WriteAmount(PlayTimeKey, _playTime);
}

void PlayStats::CheckHighs() {
    const GameController* gc = GameController::Instance();
    if (gc->Level() > _highestLevel) {
        _highestLevel = gc->Level();
        WriteCount(HighestLevelKey, static_cast<uint64_t>(_highestLevel));
    }
    if (gc->OpenedStagesCount > _stagesOpened) {
        _stagesOpened = gc->OpenedStagesCount;
        WriteCount(StagesOpenedKey, static_cast<uint64_t>(_stagesOpened));
    }
}

void PlayStats::Add(uint64_t& count, const char* key) {
    ++count;
    WriteCount(key, count);
}

void PlayStats::OnCupMovingStarted(ResourceTypes /*stage*/) { Add(_cupsServed, CupsServedKey); }

void PlayStats::OnUpgradeBought(ResourceTypes /*stage*/) { Add(_upgradesBought, UpgradesBoughtKey); }

void PlayStats::OnBonusCupPressed() { Add(_bonusesTaken, BonusesTakenKey); }

void PlayStats::OnBonusTaken(BonusType /*type*/) { Add(_bonusesTaken, BonusesTakenKey); }

void PlayStats::OnAdvertRewarded() { Add(_advertsWatched, AdvertsWatchedKey); }

void PlayStats::OnMoneyChanged() {
    const double money = GameController::Instance()->Money();
    // Spending lowers the money; only a rise is money earned.
    if (money > _lastMoney) {
        _moneyEarned += money - _lastMoney;
        WriteAmount(MoneyEarnedKey, _moneyEarned);
    }
    _lastMoney = money;
}

void PlayStats::AddDumpFields(nlohmann::json& entry) const {
    if (entry.contains("stats")) return;
    entry["stats"] = {{"playTime", _playTime},           {"cupsServed", _cupsServed},
                      {"moneyEarned", _moneyEarned},     {"upgradesBought", _upgradesBought},
                      {"stagesOpened", _stagesOpened},   {"highestLevel", _highestLevel},
                      {"advertsWatched", _advertsWatched}, {"bonusesTaken", _bonusesTaken}};
}
