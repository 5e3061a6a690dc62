// The boost buttons over a small stand-in of the advert side of the rewarded exchange, and the
// boost timers' countdown.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "game/Events/Events.h"
#include "game/UI/BoostTimer.h"
#include "game/UI/Buttons/ProductionBoostButton.h"
#include "game/UI/Buttons/RevenueBoostButton.h"
#include "game/UI/MoneyBoostTimer.h"
#include "game/UI/ProductionBoostTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Clock;
using hudtest::HudFixture;

// The advert side: counts requests and answers when told, as the advert manager does when an
// advert closes.
class FakeExchange : public engine::ComponentOf<FakeExchange> {
public:
    int requests = 0;
    void Awake() override { Events::RewardedAdsRequest.Subscribe(this, &FakeExchange::OnRequest); }
    void Loaded(bool ready) {
        // Set before the event goes out, so a handler that looks at the flag finds the new value.
        GameController::Instance()->RewardedLoaded = ready;
        Events::RewardedAdsLoaded_Call();
    }
    // The result names no button: it reaches whoever is subscribed, and a button has to know for
    // itself whether it was waiting.
    void Answer(bool rewarded) { Events::RewardedAdsResult_Call(rewarded); }

private:
    void OnRequest() { ++requests; }
};

// The saved start of each boost as its event is delivered.
class StartProbe : public engine::ComponentOf<StartProbe> {
public:
    std::vector<std::string> seen;
    void Awake() override {
        Events::BoostRevenue.Subscribe(this, &StartProbe::OnRevenue);
        Events::BoostProduction.Subscribe(this, &StartProbe::OnProduction);
    }

private:
    // Reads the store while the event is being delivered. A start saved only after the event would
    // be recorded here as the old value or "(none)".
    void OnRevenue() { seen.push_back(Read(PlayerPrefsNames::RevenueBoostStart)); }
    void OnProduction() { seen.push_back(Read(PlayerPrefsNames::ProductionBoostStart)); }
    static std::string Read(PlayerPrefsNames key) {
        return engine::KeyValueStore::Current().GetString(ToString(key), "(none)");
    }
};

// Describes one of the two boosts by function and member pointers, so that one test body covers
// both. A call reads (Controller().*s.end)(). The two lengths are the seconds granted by the first
// and the second reward.
struct Side {
    const char* name;
    BoostButton& (*add)(engine::GameObject&);
    void (*click)(BoostButton&);
    BoostTimer& (*addTimer)(engine::GameObject&);
    void (GameController::*addTime)(float);
    bool (GameController::*boosted)() const;
    int64_t (GameController::*end)() const;
    PlayerPrefsNames startKey, secondKey;
    float first, second;
};
// GoogleTest finds this by argument lookup and prints the name as the parameter, instead of the
// bytes of the struct.
void PrintTo(const Side& side, std::ostream* os) { *os << side.name; }

// The casts below hold only for a button made by the same Side's add, so the entries of the two
// sides can't be mixed. An hour comes first here and one minute second; Production gives two
// minutes, then ten.
const Side Revenue{
    "Revenue",
    [](engine::GameObject& o) -> BoostButton& { return o.AddComponent<RevenueBoostButton>(); },
    [](BoostButton& b) { static_cast<RevenueBoostButton&>(b).BoostRevenue(); },
    [](engine::GameObject& o) -> BoostTimer& { return o.AddComponent<MoneyBoostTimer>(); },
    &GameController::AddRevenueBoostTime,
    &GameController::RevenueBoosted,
    &GameController::RevenueBoostEnd,
    PlayerPrefsNames::RevenueBoostStart,
    PlayerPrefsNames::SecondRevenueBoost,
    3600,
    60};
const Side Production{
    "Production",
    [](engine::GameObject& o) -> BoostButton& { return o.AddComponent<ProductionBoostButton>(); },
    [](BoostButton& b) { static_cast<ProductionBoostButton&>(b).BoostProduction(); },
    [](engine::GameObject& o) -> BoostTimer& { return o.AddComponent<ProductionBoostTimer>(); },
    &GameController::AddProductionBoostTime,
    &GameController::ProductionBoosted,
    &GameController::ProductionBoostEnd,
    PlayerPrefsNames::ProductionBoostStart,
    PlayerPrefsNames::SecondProductionBoost,
    120,
    600};

const engine::Color On{1, 1, 0, 1};
const engine::Color Off{0.5f, 0.5f, 0.5f, 1};

// A button (control and label) under the controller, the advert stand-in, and the start probe.
class BoostButtonTest : public HudFixture, public ::testing::WithParamInterface<Side> {
protected:
    BoostButton& MakeButton(const Side& side) {
        auto& o = scene->CreateObject(side.name, canvas);
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::Button>();
        scene->CreateObject("Label", &o).AddComponent<engine::Text>();
        // Added last, because nothing here sets the button and buttonText that the tests read: the
        // component finds them itself, so the control and the label must already exist. The
        // colours are set afterwards, before Start().
        BoostButton& b = side.add(o);
        b._onTextColor = On;
        b._offTextColor = Off;
        return b;
    }
    void SetUp() override {
        HudFixture::SetUp();
        exchange = &canvas->AddComponent<FakeExchange>();
        probe = &canvas->AddComponent<StartProbe>();
    }
    // This and Greyed each need both the control and the colour to agree. A button that is half
    // switched matches neither, so a test fails on it whichever it expects.
    static bool Clickable(const BoostButton& b) { return b.button->interactable() && b.buttonText->color() == On; }
    static bool Greyed(const BoostButton& b) { return !b.button->interactable() && b.buttonText->color() == Off; }
    int64_t Now() const { return clock->NowLocalTicks(); }
    // The clock jumps the whole wait at once and a single frame follows.
    void Wait(double seconds) {
        clock->AdvanceSeconds(seconds);
        Frames(1);
    }
    // One advert watched to the end (or not) through the button.
    void Watch(BoostButton& b, const Side& side, bool rewarded) {
        // Must come before the click, which asks for nothing while no advert is loaded.
        exchange->Loaded(true);
        side.click(b);
        Wait(5);   // the advert plays
        exchange->Answer(rewarded);
        Frames(1);
    }

    FakeExchange* exchange = nullptr;
    StartProbe* probe = nullptr;
};

// Starts with no event sent at all: a button is grey until the advert side reports.
TEST_P(BoostButtonTest, ClickableExactlyWhileAnAdvertIsLoaded) {
    BoostButton& b = MakeButton(GetParam());
    Start();
    EXPECT_TRUE(Greyed(b));
    exchange->Loaded(true);
    EXPECT_TRUE(Clickable(b));
    exchange->Loaded(false);
    EXPECT_TRUE(Greyed(b));
}

TEST_P(BoostButtonTest, TheFirstRewardStartsTheBoostFromTheTimeOfTheReward) {
    const Side& s = GetParam();
    BoostButton& b = MakeButton(s);
    Start();
    exchange->Loaded(true);
    s.click(b);
    EXPECT_EQ(exchange->requests, 1);
    EXPECT_TRUE(Greyed(b)) << "no second click while the advert plays";
    // This calls the handler directly, past the greyed control, so the handler itself must refuse
    // a second request.
    s.click(b);
    EXPECT_EQ(exchange->requests, 1);
    // Separates the click from the reward by 30 seconds; a boost measured from the click would end
    // that much too early.
    Wait(30);
    EXPECT_FALSE((Controller().*s.boosted)());

    const int64_t rewardedAt = Now();
    exchange->Answer(true);
    Frames(1);
    EXPECT_TRUE((Controller().*s.boosted)());
    // The end is in clock ticks: the first Revenue reward adds 3600 times TicksPerSecond to the
    // moment of the answer.
    EXPECT_EQ((Controller().*s.end)(), rewardedAt + static_cast<int64_t>(s.first) * Clock::TicksPerSecond);
    // Written before the boost started, so its timer measured from it.
    EXPECT_EQ(probe->seen, std::vector<std::string>{std::to_string(rewardedAt)});
    EXPECT_TRUE(Greyed(b)) << "until the advert side says another is loaded";
    EXPECT_TRUE(b.gameObject().activeSelf());
    // The second-boost key stays unset after the first reward; the next reward writes 1 to it.
    EXPECT_FALSE(store->HasKey(ToString(s.secondKey)));
}

TEST_P(BoostButtonTest, TheSecondRewardExtendsTheBoostAndHidesTheButton) {
    const Side& s = GetParam();
    BoostButton& b = MakeButton(s);
    Start();
    Watch(b, s, true);
    const int64_t end = (Controller().*s.end)();
    const std::string start = store->GetString(ToString(s.startKey));
    Watch(b, s, true);
    // Counted from the old end, not from now. Five seconds of advert have passed since the first
    // reward, and none of them may be lost or added.
    EXPECT_EQ((Controller().*s.end)(), end + static_cast<int64_t>(s.second) * Clock::TicksPerSecond);
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(store->GetInt(ToString(s.secondKey)), 1);
    EXPECT_EQ(store->GetString(ToString(s.startKey)), start) << "the ring keeps measuring from the first start";
}

TEST_P(BoostButtonTest, ADeclinedAdvertGrantsNothing) {
    const Side& s = GetParam();
    BoostButton& b = MakeButton(s);
    Start();
    Watch(b, s, false);
    EXPECT_FALSE((Controller().*s.boosted)());
    // An end of 0 stands for a boost that never ran. The start isn't saved either, so the later
    // reward counts as the first.
    EXPECT_EQ((Controller().*s.end)(), 0);
    EXPECT_FALSE(store->HasKey(ToString(s.startKey)));
    EXPECT_TRUE(b.gameObject().activeSelf());
    // The next advert still works.
    Watch(b, s, true);
    EXPECT_TRUE((Controller().*s.boosted)());
}

// The generator puts the side's name into the test names, which GoogleTest needs unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, BoostButtonTest, ::testing::Values(Revenue, Production),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture: it works because neither the fixture nor this body
// calls GetParam().
TEST_F(BoostButtonTest, OneResultCompletesEveryButtonThatWaits) {
    BoostButton& money = MakeButton(Revenue);
    BoostButton& speed = MakeButton(Production);
    Start();
    exchange->Loaded(true);
    Revenue.click(money);
    // The first click greys only its own button; the other can still join the same advert while it
    // is loaded.
    Production.click(speed);
    exchange->Answer(true);
    Frames(1);
    EXPECT_TRUE(Controller().RevenueBoosted());
    EXPECT_TRUE(Controller().ProductionBoosted());
}

// ---- Timers -----------------------------------------------------------------------------------

TEST(BoostTimerText, MinutesAndTwoDigitSeconds) {
    struct Case {
        float left;
        const char* text;
    };
    const Case cases[] = {
        {125.2f, "2:05"}, {600, "10:00"}, {60.4f, "1:00"}, {59.6f, "0:00"}, {119.6f, "1:00"},
        {3599.4f, "59:59"}, {7200, "120:00"}, {0, "0:00"}, {-0.7f, "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(BoostTimer::TimeText(c.left), c.text) << c.left;
}

// A timer as the scene builds it: its ring on the first child, its label below; hidden at start.
class BoostTimerTest : public BoostButtonTest {
protected:
    // The ring is created before the label to be the first child. Each call also overwrites ring
    // and label, so a test with two timers has to make the one it watches last.
    BoostTimer& MakeTimer(const Side& side) {
        auto& o = scene->CreateObject(std::string(side.name) + "Timer", canvas);
        ring = &scene->CreateObject("Ring", &o).AddComponent<engine::Image>();
        label = &scene->CreateObject("Label", &o).AddComponent<engine::Text>();
        return side.addTimer(o);
    }
    // Play time and the clock move together, by whole fixed steps.
    void Play(double seconds) {
        // The half rounds to the nearest count, since a division such as 1 / 0.02 may land just
        // below 50 and lose a step.
        const int steps = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < steps; ++i) {
            clock->AdvanceSeconds(0.02);
            Frames(1, 0.02f);
        }
    }
    // Stands in for the button, which saves the start as text in clock ticks. It has to run before
    // the time is added, because the timer reads the start when the boost's event arrives.
    void StartedAgo(const Side& side, double seconds) {
        store->SetString(ToString(side.startKey),
                         std::to_string(clock->NowLocalTicks() - static_cast<int64_t>(seconds * Clock::TicksPerSecond)));
    }

    engine::Image* ring = nullptr;
    engine::Text* label = nullptr;
};

TEST_P(BoostTimerTest, ShownWhileItsBoostRunsWithTheRingFillingAsItRunsOut) {
    const Side& s = GetParam();
    // Side has no comparison, so the names decide which is the other one.
    BoostTimer& otherTimer = MakeTimer(std::string(s.name) == Revenue.name ? Production : Revenue);
    BoostTimer& timer = MakeTimer(s);
    Start();
    EXPECT_FALSE(timer.gameObject().activeSelf());

    StartedAgo(s, 300);
    (Controller().*s.addTime)(900);
    EXPECT_TRUE(timer.gameObject().activeSelf());
    EXPECT_FALSE(otherTimer.gameObject().activeSelf()) << "the other boost's timer";
    // 300 seconds already gone and 900 to come make 1200, the whole span of the ring; the duration
    // is only what is left.
    EXPECT_FLOAT_EQ(timer.FullTime(), 1200);
    EXPECT_FLOAT_EQ(timer.BoostDuration(), 900);
    const size_t tasks = scene->tasks().LiveTaskCount();
    Play(1);
    // After 50 frames 899.02 seconds are left and not 899, as the first frame draws before it
    // takes anything off. That fills about 0.251 of the ring.
    EXPECT_NEAR(timer.image->fillAmount(), 1 - 899.02f / 1200, 1e-4);
    EXPECT_EQ(label->text(), "14:59");

    // An extension measures again from the saved start: the ring jumps back.
    (Controller().*s.addTime)(300);
    EXPECT_EQ(scene->tasks().LiveTaskCount(), tasks) << "no second display task";
    // One second later 301 are gone and 899 + 300 = 1199 remain, together 1500. The ring falls
    // from about 0.251 to 0.201.
    EXPECT_FLOAT_EQ(timer.FullTime(), 1500);
    Play(0.02);
    EXPECT_NEAR(timer.image->fillAmount(), 1 - 1199.0f / 1500, 1e-4);

    // Goes just past the end, 1200 seconds after the first start of play. The timer has to hide,
    // clear its flag and leave an empty ring and "0:00" for the next boost.
    Play(1200);
    EXPECT_FALSE((Controller().*s.boosted)());
    EXPECT_FALSE(timer.gameObject().activeSelf());
    EXPECT_FALSE(timer.boosted);
    EXPECT_EQ(timer.image->fillAmount(), 0);
    EXPECT_EQ(label->text(), "0:00");
}

// Two times run side by side: the label counts frame time, the boost itself ends by the clock.
// Advancing the clock without frames moves only the second.
TEST_P(BoostTimerTest, APauseStopsTheCountdownButNotTheBoost) {
    const Side& s = GetParam();
    BoostTimer& timer = MakeTimer(s);
    Start();
    StartedAgo(s, 0);
    (Controller().*s.addTime)(120);
    Play(10);
    EXPECT_EQ(label->text(), "1:50");
    clock->AdvanceSeconds(60);   // minimised: no frames run
    Play(1);
    EXPECT_EQ(label->text(), "1:49") << "resumes where it stopped";
    // The clock has now moved 131 seconds against a boost of 120, while the label would still show
    // about 1:49. The next frame finds the boost over and hides the timer.
    clock->AdvanceSeconds(60);
    Play(0.02);
    EXPECT_FALSE(timer.gameObject().activeSelf()) << "the boost still ends at its end time";
}

TEST_P(BoostTimerTest, ADamagedStartMeasuresFromNowWithALogLine) {
    const Side& s = GetParam();
    BoostTimer& timer = MakeTimer(s);
    Start();
    store->SetString(ToString(s.startKey), "yesterday");
    (Controller().*s.addTime)(60);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, ToString(s.startKey)));
    // With the start taken as now, nothing has gone by and the span is just the 60 seconds added,
    // so the first frame draws 1 - 60 / 60 = 0.
    EXPECT_FLOAT_EQ(timer.FullTime(), 60);
    Play(0.02);
    EXPECT_FLOAT_EQ(timer.image->fillAmount(), 0);
}

// Suites are instantiated by fixture name, so the derived fixture needs its own entry; the button
// tests aren't run again by it.
INSTANTIATE_TEST_SUITE_P(Timers, BoostTimerTest, ::testing::Values(Revenue, Production),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
