/*
 * Greets a returning player with the time away and the fate of four timed bonuses. Awake reads the
 * last play time and the stored ends and decides whether a greeting is due; Update holds it back
 * until no pop-up is open, then shows it once. Show combines the values kept from Awake with the
 * current clock and the game's live boost state, so each row reads as running, ended or hidden.
 */
#include "game/UI/WelcomeBack.h"

#include <nlohmann/json.hpp>

#include "game/Controllers/Game/GameController.h"
#include "game/Quillmark/Libs/Saves/Variables/slong.h"
#include "game/UI/Interface.h"
#include "game/UI/PopupCheck.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"

namespace {

using Quillmark::Saves::Variables::slong;
using engine::Clock;

struct RowInfo {
    const char* name;
    const char* key;
    bool localTicks;   // the boosts keep local ticks, the HUD's bonuses Unix seconds
};

// The order is part of the contract: the same index selects the label in rows and the end in
// storedEnds_, and Show compares it with MoneyBoost, SpeedBoost, CupsBonus and RushBonus.
constexpr RowInfo Rows[WelcomeBack::RowCount] = {
    {"Money x2", "RevenueBoostEnd", true},
    {"Speed x2", "ProductionBoostEnd", true},
    {"CUPS", "EndBonusCupTime", false},
    {"RUSH", "EndBonusRushTime", false},
};

std::string Unit(int64_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string TwoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Only the largest units are told, and the rest is cut off, not rounded: 93784 seconds give "1 day
// 2 h", 7500 give "2 h 05 min" and 59 give "59 s". A negative time counts as 0.
std::string WelcomeBack::FormatAway(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    if (days > 0) return Unit(days, "day", "days") + " " + std::to_string(hours) + " h";
    if (hours > 0) return std::to_string(hours) + " h " + TwoDigits(minutes) + " min";
    if (minutes > 0) return std::to_string(minutes) + " min";
    return std::to_string(seconds) + " s";
}

void WelcomeBack::Awake() {
    const Clock& clock = Clock::Current();
    const int64_t now = clock.NowLocalTicks();
    lastPlay_ = slong{"LastPlay", 0}.Value();
    // Kept from this moment because Show may run much later, once other pop-ups have closed, and
    // still has to tell what was running when the player left.
    for (int i = 0; i < RowCount; ++i) storedEnds_[static_cast<size_t>(i)] = slong{Rows[i].key, 0}.Value();
    // A first run, a broken value or a clock put back shows nothing.
    if (lastPlay_ <= 0 || lastPlay_ > now) return;
    awaySeconds_ = (now - lastPlay_) / Clock::TicksPerSecond;
    pending_ = awaySeconds_ >= MinAwaySeconds;
    if (pending_) engine::Log::Info("welcome back after " + FormatAway(awaySeconds_) + " away");
}

void WelcomeBack::Update() {
    if (!pending_) return;
    const engine::Scene* s = scene();
    if (!s || PopupCheck::AnyOpen(*s)) return;
    // Cleared before showing, so the panel opens by itself at most once for each Awake.
    pending_ = false;
    Show();
}

void WelcomeBack::Show() {
    engine::GameObject* w = window.Get();
    if (!w) return;
    if (engine::Text* t = awayText.Get()) t->SetText("You were away for " + FormatAway(awaySeconds_) + ".");
    const Clock& clock = Clock::Current();
    const int64_t nowTicks = clock.NowLocalTicks(), nowSeconds = clock.NowUnixSeconds();
    const int64_t lastSeconds = (lastPlay_ - Clock::UnixEpochTicks) / Clock::TicksPerSecond;
    const GameController* game = GameController::Instance();
    bool any = false;
    for (int i = 0; i < RowCount; ++i) {
        engine::Text* text = rows[static_cast<size_t>(i)].Get();
        if (!text) continue;
        const int64_t stored = storedEnds_[static_cast<size_t>(i)];
        // Still running: as the game restored it, after its own checks of what was stored.
        int64_t left = 0;
        // Whole seconds only: a boost in its last second divides down to 0 and is not listed as
        // running.
        if (i == MoneyBoost && game && game->RevenueBoosted()) left = (game->RevenueBoostEnd() - nowTicks) / Clock::TicksPerSecond;
        if (i == SpeedBoost && game && game->ProductionBoosted()) left = (game->ProductionBoostEnd() - nowTicks) / Clock::TicksPerSecond;
        // An end further off than the bonus's full length cannot come from a normal start, as
        // after a clock put back, so it does not count as running.
        if (i == CupsBonus && stored > nowSeconds && stored - nowSeconds <= Interface::BonusCupsTime) left = stored - nowSeconds;
        if (i == RushBonus && stored > nowSeconds && stored - nowSeconds <= Interface::BonusRushTime) left = stored - nowSeconds;
        // Ended while away: it ran when the player left and was over by now.
        const bool ended = Rows[i].localTicks ? stored > lastPlay_ && stored <= nowTicks
                                              : stored > lastSeconds && stored <= nowSeconds;
        // Running wins over ended when both hold, since the text below tests the time left first.
        text->gameObject().SetActive(left > 0 || ended);
        if (left > 0) {
            text->SetText(std::string(Rows[i].name) + " still runs: " + FormatAway(left) + " left.");
        } else if (ended) {
            text->SetText(std::string(Rows[i].name) + " ended while you were away.");
        }
        any = any || left > 0 || ended;
    }
    // The fallback line appears only when no row has anything to say; a row without a label was
    // skipped and does not count.
    if (engine::Text* t = noneText.Get()) t->gameObject().SetActive(!any);
    // Moved behind its siblings in order, the panel is drawn over them.
    w->SetAsLastSibling();
    w->SetActive(true);
}

void WelcomeBack::Close() {
    if (engine::GameObject* w = window.Get()) w->SetActive(false);
}

void WelcomeBack::AddDumpFields(nlohmann::json& entry) const {
    // An entry that already holds this key is left as it is, so the first writer's values stay.
    if (entry.contains("welcomeBack")) return;
    entry["welcomeBack"] = {{"awaySeconds", awaySeconds_}, {"pending", pending_}};
}
