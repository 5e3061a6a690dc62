/*
 * Keeps the player's status and the bonus offers on screen. Start draws the status from the level,
 * launches the offer loop and resumes saved cup and rush bonuses; after that MoneyChanged and
 * LevelUp redraw only the progress. The thresholds in allStatusParts drive the status half:
 * counting those reached gives the index into StatusSprites, which is one above the threshold
 * index that lastStatus saves. Bonus starts, whether requested through Bonuses or restored from
 * the store, meet in StartBonusLogic, which hands the end time to a timer. BonusGenerator runs
 * beside this and shows one offer button at a time.
 */
#include "game/UI/Interface.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/BonusButton.h"
#include "game/UI/BonusTimer.h"
#include "game/UI/LevelProgressBar.h"
#include "game/State/Bonuses.h"
#include "engine/anim/Animator.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

Interface* Interface::current_ = nullptr;

namespace {

constexpr engine::Color White{1, 1, 1, 1};
constexpr engine::Color Black{0, 0, 0, 1};
constexpr engine::Color Gold{0xE2 / 255.0f, 0xCB / 255.0f, 0x59 / 255.0f, 1};
constexpr BonusType AllBonuses[] = {BonusType::Cups, BonusType::Boost, BonusType::Rush, BonusType::Speed};

const char* Name(BonusType type) {
    switch (type) {
        case BonusType::Cups: return "Cups";
        case BonusType::Boost: return "Boost";
        case BonusType::Rush: return "Rush";
        case BonusType::Speed: return "Speed";
    }
    return "none";
}

// Decimal text as a 64-bit end time is written: optional spaces and sign, then digits.
bool IsDecimal(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // One sign at most is taken off, so "+-5" still holds a minus and fails the digit loop.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    // A blank text or a lone sign ends here; the loop below would let it pass.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

Interface::~Interface() {
    // A newer HUD may have taken the slot in its own Awake, and that one must stay.
    if (current_ == this) current_ = nullptr;
}

void Interface::Awake() {
    current_ = this;
    Bonuses::Of(*scene()).ShowRequested.Subscribe<&Interface::OnShowBonus>(this);
}

bool Interface::IsBonusActive(BonusType type) {
    const Interface* hud = Instance();
    return hud && Bonuses::Of(*hud->scene()).IsRunning(type);
}

void Interface::OnShowBonus(BonusType type, int64_t endTime) {
    const BonusPreset* preset = FindPreset(type);
    // StartBonusLogic uses the timer unchecked, so a preset without one is dropped here.
    if (preset && preset->Timer) StartBonusLogic(type, endTime);
}

void Interface::Start() {
    Events::MoneyChanged.Subscribe(this, &Interface::DrawStatusProgress);
    // The status itself is drawn once the level-up reward is taken (the reward buttons call
    // DrawStatus), so its window never opens over the level-up pop-up.
    Events::LevelUp.Subscribe(this, &Interface::DrawStatusProgress);
    DrawStatus();
    DrawStatusProgress();
    StartCoroutine(BonusGenerator());

    // One clock reading serves both bonuses. ReadEndTime answers 0 for an unusable value, which is
    // not later than now, so nothing starts.
    const int64_t now = engine::Clock::Current().NowUnixSeconds();
    Bonuses& bonuses = Bonuses::Of(*scene());
    const int64_t cups = ReadEndTime(bonuses.endBonusCupTime, "EndBonusCupTime", BonusCupsTime, now);
    if (now < cups) StartBonusLogic(BonusType::Cups, cups);
    const int64_t rush = ReadEndTime(bonuses.endBonusRushTime, "EndBonusRushTime", BonusRushTime, now);
    if (now < rush) StartBonusLogic(BonusType::Rush, rush);
}

void Interface::OnDestroy() {
    Bonuses::Of(*scene()).ShowRequested.Unsubscribe<&Interface::OnShowBonus>(this);
    Events::MoneyChanged.Unsubscribe(this, &Interface::DrawStatusProgress);
    Events::LevelUp.Unsubscribe(this, &Interface::DrawStatusProgress);
    if (current_ == this) current_ = nullptr;
}

int64_t Interface::ReadEndTime(const Quillmark::Saves::Variables::slong& variable, const char* key, int32_t length,
                               int64_t now) {
    const engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasKey(key)) return 0;
    // The store logs a value of the wrong type itself and hands out "".
    const std::string text = store.GetString(key);
    // Empty text is let through and left to the variable's own reading below.
    if (!text.empty() && !IsDecimal(text)) {
        engine::Log::Warning(std::string("Interface: ") + key + " \"" + engine::Log::Outside(text) + "\" is not a number; no bonus restored");
        return 0;
    }
    const int64_t end = variable.Value();
    // With now at 1000 and a length of 30, 1030 is accepted and 1031 refused. An end already past,
    // such as 900, is returned as it is, and the caller's comparison with now drops it.
    if (end < 0 || (end > now && end - now > length)) {
        engine::Log::Warning(std::string("Interface: ") + key + " " + std::to_string(end) +
                             " is no end of a bonus that started by now; no bonus restored");
        return 0;
    }
    return end;
}

// ---- Status ---------------------------------------------------------------------------------

int32_t Interface::StatusOf(int32_t level) {
    // Level 12 has reached 3, 5, 7 and 10, so its status is 4; levels below 3 give 0.
    int32_t s = 0;
    for (int32_t part : allStatusParts)
        if (part <= level) ++s;
    return s;
}

std::string Interface::NextStatusText(int32_t s) const {
    if (s < 0 || s >= static_cast<int32_t>(allStatusParts.size())) return "Top status reached";
    const auto next = static_cast<size_t>(s);
    // StatusSprites has one entry more than allStatusParts, for the status before the first
    // threshold. For s = 2 the next name is therefore entry 3, and its level is allStatusParts[2],
    // which is 7.
    return "Next: " + StatusSprites[next + 1].MyText + "\nat level " + std::to_string(allStatusParts[next]);
}

int32_t Interface::LastStatus() {
    const int32_t value = lastStatus.Value();
    // The saved number indexes allStatusParts, not StatusSprites, so it runs from -1 (none yet) to
    // 8.
    if (value >= -1 && value < static_cast<int32_t>(allStatusParts.size())) return value;
    if (!lastStatusLogged_) {
        lastStatusLogged_ = true;
        engine::Log::Warning("Interface: LastStatus " + std::to_string(value) + " names no status; read as -1");
    }
    return -1;
}

void Interface::DrawStatus() {
    // A HUD built without its status row (a trimmed scene) has no status to draw.
    if (!StatusLabel || !StatusPanel || !StatusProgress) return;
    const int32_t level = GameController::Instance()->Level();
    const int32_t s = StatusOf(level);
    shownStatus_ = s;
    const StatusPreset& preset = StatusSprites[static_cast<size_t>(s)];
    StatusLabel->SetText(preset.MyText);
    engine::Color color = White;
    // The label's colour follows how far the bar is filled, because dark text replaces white past
    // 0.4.
    if (s == 5) color = StatusProgress->fillAmount() > 0.4f ? Black : White;
    if (s == 6) color = Black;
    if (s == 9) color = Gold;
    StatusLabel->SetColor(color);
    StatusPanel->sprite = preset.MySprite;
    if (NextStatusLabel) NextStatusLabel->SetText(NextStatusText(s));

    // Only a level that equals a threshold can open the window. Level 7 matches e = 2 and opens it
    // unless 2 is already saved; level 8 matches nothing and leaves the saved value alone.
    for (size_t e = 0; e < allStatusParts.size(); ++e) {
        if (allStatusParts[e] != level) continue;
        if (static_cast<int32_t>(e) != LastStatus()) {
            // Saved before the window opens, because OpenStatusWindow picks its side from
            // LastStatus. It also keeps a second draw at this level from opening the window again.
            lastStatus.Value(static_cast<int32_t>(e));
            OpenStatusWindow();
        }
        return;
    }
}

void Interface::DrawStatusProgress() {
    if (!StatusLabel || !StatusProgress) return;
    const LevelProgressBar* bar = LevelProgressBar::Instance();
    if (bar && bar->progressBar && bar->progressBar->fillAmount() == 1.0f) return;
    const GameController* gc = GameController::Instance();
    const int32_t level = gc->Level();
    // Index of the last threshold reached: -1 below level 3, and 8 at the top status, where no
    // next threshold exists to measure against.
    const int32_t i = StatusOf(level) - 1;
    if (i == static_cast<int32_t>(allStatusParts.size()) - 1) return;

    // The goal of the level before a threshold is the total earned when that threshold's level
    // begins. At level 12, i is 3, so the bar runs from the goal of level 9 to the goal of level
    // 14.
    const uint64_t lower =
        level == 1 || i == -1 ? 0 : GameController::GetLevelGoal(allStatusParts[static_cast<size_t>(i)] - 1);
    const uint64_t upper = GameController::GetLevelGoal(allStatusParts[static_cast<size_t>(i + 1)] - 1);
    // The goals must rise with the level: their difference is unsigned and is the divisor.
    const float fill = (gc->TotallyEarned() - static_cast<float>(lower)) / static_cast<float>(upper - lower);
    StatusProgress->SetFillAmount(fill);
    // The bar wears the next status's picture: at level 12 the status is 4 and the picture is
    // entry 5.
    StatusProgress->sprite = StatusSprites[static_cast<size_t>(i + 2)].MySprite;

    if (allStatusParts[4] - 1 <= level && level < allStatusParts[5] - 1)
        StatusLabel->SetColor(StatusProgress->fillAmount() > 0.4f ? Black : White);
}

void Interface::OpenStatusWindow() {
    // Works on the saved threshold index: level 5 has index 1 and shows the right-hand objects,
    // level 7 has index 2 and shows the left-hand ones.
    const bool odd = LastStatus() % 2 != 0;
    for (const auto& o : RightStatusObjects)
        if (o) o->SetActive(odd);
    for (const auto& o : LeftStatusObjects)
        if (o) o->SetActive(!odd);
    // The hand points at the HUD's picture; both live on the canvas, so its position is the place.
    if (StatusHandRoot && StatusPanel) {
        const engine::Vector3 p = StatusPanel->gameObject().transform().position();
        StatusHandRoot->transform().SetPosition({p.x, p.y, 0});
    }
    // The window copies what the HUD shows now, so DrawStatus has to set the label, colour and
    // picture before calling this.
    FakeStatusLabel->SetText(StatusLabel->text());
    FakeStatusLabel->SetColor(StatusLabel->color());
    StatusWindowLabel->SetText(StatusLabel->text());
    FakeStatusPanel->sprite = StatusPanel->sprite;
    engine::GameObject& window = StatusWindow->gameObject();
    // A pop-up stands over everything else on the canvas.
    window.SetAsLastSibling();
    window.SetActive(true);
}

void Interface::CloseStatusWindow() { StatusWindow->gameObject().SetActive(false); }

bool Interface::StatusWindowOpen() const { return StatusWindow && StatusWindow->gameObject().activeInHierarchy(); }

void StatusWindowCloser::OnCancel() {
    if (Interface* hud = Interface::Instance()) hud->CloseStatusWindow();
}

// ---- Bonuses --------------------------------------------------------------------------------

const BonusPreset& Interface::Preset(BonusType type) const {
    if (const BonusPreset* preset = FindPreset(type)) return *preset;
    // Callers get a reference and so no null to test; code that may hold an unknown type uses
    // FindPreset instead.
    throw std::out_of_range("no bonus of type " + std::to_string(static_cast<int32_t>(type)));
}

void Interface::StartBonusLogic(BonusType Type, int64_t EndTime) {
    switch (Type) {
        case BonusType::Cups:
            BonusCups.Timer->LaucnhLogic(EndTime, BonusCupsTime);
            break;
        case BonusType::Boost:
            BonusBoost.Timer->LaucnhLogic(EndTime, BonusBoostTime);
            break;
        case BonusType::Rush:
            BonusRush.Timer->LaucnhLogic(EndTime, BonusRushTime);
            Events::StartRush.Raise();
            break;
        case BonusType::Speed:
            BonusSpeed.Timer->LaucnhLogic(EndTime, BonusSpeedTime);
            break;
    }
    // Any other value starts nothing.
}

std::optional<BonusType> Interface::Offer() const {
    // If several buttons were active, the first in the order of AllBonuses would be reported.
    for (BonusType type : AllBonuses) {
        const BonusButton* button = Preset(type).Button.Get();
        if (button && button->gameObject().activeSelf()) return type;
    }
    return std::nullopt;
}

void Interface::AddDumpFields(nlohmann::json& entry) const {
    entry["status"] = shownStatus_;
    const auto offer = Offer();
    entry["offer"] = offer ? Name(*offer) : "none";
}

engine::Task Interface::BonusGenerator() {
    for (;;) {
        co_await engine::WaitWhile([] { return !engine::HostServices::NetworkReachable(); });
        // Offers wait until at least two stages are open.
        co_await engine::WaitWhile([] { return CoffeeFactoryLoader::GetOpenedStagesCount() < 2; });
        co_await engine::WaitForSeconds(engine::Random::Current().RangeInclusive(20, 39));
        // The host's answer may have come during the pause (the first check answers only after
        // start-up): an offer needs the network now, when it would show.
        if (!engine::HostServices::NetworkReachable()) continue;

        std::vector<BonusType> candidates;
        for (BonusType type : AllBonuses) {
            const BonusPreset& preset = Preset(type);
            // A bonus without its offer button in the scene cannot be offered.
            if (preset.Button && !(preset.Timer && preset.Timer->BonusActived())) candidates.push_back(type);
        }
        // Starting over repeats the pause of 20 to 39 seconds, so this does not spin while every
        // bonus is running.
        if (candidates.empty()) continue;
        // Until the first offer has been shown the choice is fixed to a rush, whatever the
        // candidates are; after that each candidate is equally likely.
        const BonusType chosen =
            Bonuses::Of(*scene()).FirstBonusUsed.Value()
                ? candidates[static_cast<size_t>(
                      engine::Random::Current().RangeExclusive(0, static_cast<int>(candidates.size())))]
                : BonusType::Rush;
        engine::Handle<BonusButton> button = Preset(chosen).Button;
        // The first offer is a rush even if its button is missing: then nothing shows this round.
        if (!button) continue;
        button->gameObject().SetActive(true);
        // Set only once a button is really up, so a round that showed nothing leaves the first
        // offer still to come.
        Bonuses::Of(*scene()).FirstBonusUsed.Value(true);

        // Share of the offer's time used up. Each 0.2 second step adds 0.025, so an offer lasts
        // about 8 seconds, not counting time spent on an advert.
        float x = 0;
        for (;;) {
            // The button may be hidden or destroyed during a pause, which ends the offer early.
            if (!button || !button->gameObject().activeSelf()) break;
            // Only trivial captures: g++ 12 destroys a co_await operand's non-trivial captures twice.
            co_await engine::WaitWhile([this, chosen] {
                // Looked up again on each check, so a button destroyed during the advert ends the
                // wait instead of being read.
                const BonusButton* b = Preset(chosen).Button.Get();
                return b && b->AdStarted;
            });
            // The wait also ends when the button is gone, so it is tested again before use.
            if (!button) break;
            // No offer stays up without the network; one already being watched runs its course.
            if (!engine::HostServices::NetworkReachable()) break;
            button->ProgressValue->SetFillAmount(1 - x);
            co_await engine::WaitForSeconds(0.2);
            x += 0.025f;
            if (x > 1) break;
        }
        if (button) button->gameObject().SetActive(false);
    }
}
