/*
 * Puts four upgrade buttons on one coffee machine and checks what each shows and when it can be
 * clicked. Data runs from the machine's record of levels, through the machine's SetParameters,
 * which works out the prices, to each button's SetParameters, which shows them, so the calls must
 * come in that order. A later money change has to update the look by itself, without a refresh.
 * The tests cover exact prices, the maximum level, float rounding and prices that wrap around.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Controllers/Lock.h"
#include "game/DigitFormat.h"
#include "HudFixture.h"
#include "game/UI/Buttons/ConveyorUpButton.h"
#include "game/UI/Buttons/CoffeeMachineButton.h"
#include "game/UI/Buttons/ProductionUpButton.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "game/UI/Buttons/ReloadUpButton.h"
#include "game/UI/Buttons/RevenueUpButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudFixture;
namespace Model = Assets::Scripts::Model;

// All four differ, so a swap of value and cost colours, or of on and off, fails a check.
const engine::Color kValueOn{1, 0, 0, 1};
const engine::Color kValueOff{0.5f, 0.5f, 0.5f, 1};
const engine::Color kCostOn{0, 1, 0, 1};
const engine::Color kCostOff{0, 0, 0, 1};

// What the player sees of one button.
struct Look {
    bool clickable;
    std::string icon;
    engine::Color valueColor;
    engine::Color costColor;
    bool pulsing;
};

// The upgrade buttons of stage 1 with their parts: cost text first, an icon, the value text.
class UpgradeButtonsTest : public HudFixture {
protected:
    // Sets only the value text, the colours and the sprites; cost, icon, button and pulse are left
    // for the button to find among its components and children. Of the two Text children the cost
    // is created first, and only the value is handed over by pointer.
    template <class T>
    T& AddButton(const std::string& name) {
        auto& o = scene->CreateObject(name, &machine->gameObject());
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::Button>();
        o.AddComponent<PulsingButton>();
        auto& b = o.AddComponent<T>();
        scene->CreateObject("Cost", &o).AddComponent<engine::Text>();
        auto& icon = scene->CreateObject("Icon", &o);
        icon.AddComponent<Icon>();
        // A third sprite, neither on nor off, so an icon the button never touched is noticed.
        icon.AddComponent<engine::Image>().sprite = "icon_scene";
        b.value = &scene->CreateObject("Value", &o).AddComponent<engine::Text>();
        b.clrOn = kValueOn;
        b.clrOff = kValueOff;
        b.buttonTextOn = kCostOn;
        b.buttonTextOff = kCostOff;
        b.iconOn = "icon_on";
        b.iconOff = "icon_off";
        return b;
    }

    void SetUp() override {
        HudFixture::SetUp();
        // Has to exist before the buttons, which are created as children of its object.
        machine = &AddMachine(0);
        // Distinct levels, so that a button showing another parameter's level is caught.
        Model::CoffeeMachine& r = *machine->coffeeMachine;
        r.productionLevel = 7;
        r.revenueLevel = 8;
        r.conveyorLevel = 9;
        r.reloadLevel = 10;
        production = &AddButton<ProductionUpButton>("Production");
        revenue = &AddButton<RevenueUpButton>("Revenue");
        conveyor = &AddButton<ConveyorUpButton>("Conveyor");
        reload = &AddButton<ReloadUpButton>("Reload");
        Start();
        // Prices first, then texts: Refresh shows what the machine has worked out from the levels
        // set above.
        machine->SetParameters();
        Refresh();
    }

    void Refresh() {
        // The calls go through the base type, whose own SetParameters throws, so each concrete
        // button's version must run.
        for (CoffeeMachineButton* b : std::vector<CoffeeMachineButton*>{production, revenue, conveyor, reload})
            b->SetParameters();
    }

    static Look LookOf(CoffeeMachineButton& b) {
        return {b.button->interactable(), b.icon->sprite, b.value->color(), b.cost->color(), b._pulsingButton->_pulsing};
    }
    // The five parts switch together, so a button that is clickable but still shows its off icon
    // fails.
    static void ExpectLook(CoffeeMachineButton& b, bool on) {
        const Look look = LookOf(b);
        EXPECT_EQ(look.clickable, on);
        EXPECT_EQ(look.icon, on ? "icon_on" : "icon_off");
        EXPECT_EQ(look.valueColor, on ? kValueOn : kValueOff);
        EXPECT_EQ(look.costColor, on ? kCostOn : kCostOff);
        EXPECT_EQ(look.pulsing, on);
    }

    // The three buttons under the full rule, with their level and price.
    struct FullRuleCase {
        const char* name;
        CoffeeMachineButton* button;
        // Pointers to members, so that one loop can change the level and ask for the price of each
        // of the three.
        int32_t Model::CoffeeMachine::*level;
        int64_t (CoffeeMachine::*price)() const;
    };
    // Reload is left out: it has no maximum level, and its texts have their own form.
    std::vector<FullRuleCase> FullRuleCases() const {
        return {
            {"production", production, &Model::CoffeeMachine::productionLevel, &CoffeeMachine::ProductionUpCost},
            {"revenue", revenue, &Model::CoffeeMachine::revenueLevel, &CoffeeMachine::RevenueUpCost},
            {"conveyor", conveyor, &Model::CoffeeMachine::conveyorLevel, &CoffeeMachine::ConveyorUpCost},
        };
    }

    // Not owned; SetUp fills them anew for each test.
    CoffeeMachine* machine = nullptr;
    ProductionUpButton* production = nullptr;
    RevenueUpButton* revenue = nullptr;
    ConveyorUpButton* conveyor = nullptr;
    ReloadUpButton* reload = nullptr;
};

TEST_F(UpgradeButtonsTest, TextsShowEachParametersPriceAndLevel) {
    EXPECT_EQ(production->cost->text(), DigitFormat::Short(static_cast<double>(machine->ProductionUpCost())));
    EXPECT_EQ(production->value->text(), "7");
    EXPECT_EQ(revenue->cost->text(), DigitFormat::Short(static_cast<double>(machine->RevenueUpCost())));
    EXPECT_EQ(revenue->value->text(), "8");
    EXPECT_EQ(conveyor->cost->text(), DigitFormat::Short(static_cast<double>(machine->ConveyorUpCost())));
    EXPECT_EQ(conveyor->value->text(), "9");
    // Reload writes its price in full with a dollar sign and its level as a rate, unlike the three
    // above.
    EXPECT_EQ(reload->cost->text(), "$" + std::to_string(machine->ReloadUpCost()));
    EXPECT_EQ(reload->value->text(), "10/min");
}

TEST_F(UpgradeButtonsTest, FullRuleFollowsMoneyWithEqualityAffordable) {
    for (const FullRuleCase& c : FullRuleCases()) {
        SCOPED_TRACE(c.name);
        CoffeeMachineButton& b = *c.button;
        const float price = static_cast<float>((machine->*c.price)());
        // The look must follow from SetMoney alone, as nothing here refreshes the button. Steps of
        // 1 work only while the price is small enough for a float to tell price - 1 from price.
        SetMoney(price - 1);
        ExpectLook(b, false);
        SetMoney(price);   // exactly the price
        ExpectLook(b, true);
        SetMoney(price - 1);
        ExpectLook(b, false);
    }
}

// Money re-checks leave a look already shown alone, so a look changed behind the button's back (the
// pulse ends when the button is switched off) must still come back on the next check.
TEST_F(UpgradeButtonsTest, LookComesBackAfterTheButtonWasSwitchedOff) {
    const float price = static_cast<float>(machine->ProductionUpCost());
    SetMoney(price);
    ExpectLook(*production, true);

    production->gameObject().SetActive(false);   // ends the pulse
    EXPECT_FALSE(production->_pulsingButton->_pulsing);
    production->gameObject().SetActive(true);
    // Still affordable, so the answer is yes before and after; the button has to notice that its
    // pulse is gone in order to start it again.
    SetMoney(price + 1);
    ExpectLook(*production, true);

    SetMoney(price - 1);
    ExpectLook(*production, false);
    production->_pulsingButton->StartPulsing();   // started by someone else
    // The answer stays no, yet the stray pulse has to be stopped.
    SetMoney(price - 2);
    ExpectLook(*production, false);
}

// A money change that leaves a button's answer as it was is cut short, so a price that the machine
// changes without the button's own refresh (a belt upgrade bought during a swipe boost takes effect
// when the boost ends) must still count at the next money change, both ways.
TEST_F(UpgradeButtonsTest, PriceChangedByTheMachineCountsAtTheNextMoneyChange) {
    struct Case {
        const char* name;
        CoffeeMachineButton* button;
        int32_t Model::CoffeeMachine::*level;
        // Lambdas without captures convert to this plain function pointer. Each one recalculates a
        // single parameter on the machine and does not refresh the button.
        void (*apply)(CoffeeMachine&);
        int64_t (CoffeeMachine::*price)() const;
    };
    const Case cases[] = {
        {"production", production, &Model::CoffeeMachine::productionLevel, [](CoffeeMachine& m) { m.SetProduction(); },
         &CoffeeMachine::ProductionUpCost},
        {"revenue", revenue, &Model::CoffeeMachine::revenueLevel, [](CoffeeMachine& m) { m.SetRevenue(); },
         &CoffeeMachine::RevenueUpCost},
        {"conveyor", conveyor, &Model::CoffeeMachine::conveyorLevel, [](CoffeeMachine& m) { m.SetConveyor(); },
         &CoffeeMachine::ConveyorUpCost},
        {"reload", reload, &Model::CoffeeMachine::reloadLevel, [](CoffeeMachine& m) { m.SetReload(); },
         &CoffeeMachine::ReloadUpCost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model::CoffeeMachine& record = *machine->coffeeMachine;
        const float money = static_cast<float>((machine->*c.price)());
        SetMoney(money);
        ExpectLook(*c.button, true);

        record.*c.level += 1;
        c.apply(*machine);
        // Without a real price rise, the off look checked next would prove nothing.
        ASSERT_GT(static_cast<float>((machine->*c.price)()), money);
        // The same amount as before: only the price has moved, so a check against a remembered
        // price, or one skipped because the money is unchanged, would leave the button on.
        SetMoney(money);
        ExpectLook(*c.button, false);

        // Lowers the price again to test the other direction, and puts the record back for the
        // next case.
        record.*c.level -= 1;
        c.apply(*machine);
        SetMoney(money);
        ExpectLook(*c.button, true);
    }
}

TEST_F(UpgradeButtonsTest, LevelHundredShowsMaxAndStaysDisabledWithAmpleMoney) {
    SetMoney(1e12f);
    for (const FullRuleCase& c : FullRuleCases()) {
        SCOPED_TRACE(c.name);
        CoffeeMachineButton& b = *c.button;
        // On before the maximum is set, so a lack of money cannot be the reason for the off look
        // below.
        ExpectLook(b, true);
        (*machine->coffeeMachine).*c.level = 100;
        machine->SetParameters();
        b.SetParameters();
        EXPECT_EQ(b.cost->text(), "MAX");
        EXPECT_EQ(b.value->text(), "100");
        ExpectLook(b, false);
        SetMoney(2e12f);   // a money change keeps it so
        EXPECT_EQ(b.cost->text(), "MAX");
        ExpectLook(b, false);
    }
    // The stopped pulse restores the scale at its next step, so one frame is needed.
    Frames(1);
    EXPECT_EQ(production->gameObject().transform().localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(UpgradeButtonsTest, ReloadButtonHasNoMaximumAndItsLookFollowsMoney) {
    machine->coffeeMachine->reloadLevel = 30000;   // 4 x 30000 x 1 + 4
    machine->SetParameters();
    reload->SetParameters();
    EXPECT_EQ(reload->cost->text(), "$120004");   // every digit, no short form
    EXPECT_EQ(reload->value->text(), "30000/min");

    // Both amounts are far below 2^24, so a float holds them exactly and the difference of one
    // dollar counts.
    SetMoney(120003);
    ExpectLook(*reload, false);
    SetMoney(120004);   // exactly the price
    ExpectLook(*reload, true);
    SetMoney(120003);
    ExpectLook(*reload, false);

    // Level 100 is no maximum: with the money it stays buyable.
    machine->coffeeMachine->reloadLevel = 100;
    machine->SetParameters();
    reload->SetParameters();
    EXPECT_NE(reload->cost->text(), "MAX");
    SetMoney(1e6f);
    ExpectLook(*reload, true);
}

TEST_F(UpgradeButtonsTest, PricesAboveSinglePrecisionAreComparedRounded) {
    // Stage 1 at production level 1 costs P x (b x P + 1) + 1 = b + 2 = 16,777,217, which rounds
    // to 16,777,216 in single precision.
    machine->_baseRevenue = 16'777'215;
    machine->coffeeMachine->productionLevel = 1;
    machine->SetParameters();
    // Pins the exact integer price; with another result the rounding below would not be tested.
    ASSERT_EQ(machine->ProductionUpCost(), 16'777'217);
    production->SetParameters();
    // One less than the integer price, but equal once the price is a float: just above 2^24 floats
    // are 2 apart, so 16,777,217 has no value of its own.
    SetMoney(16'777'216.0f);
    ExpectLook(*production, true);
}

TEST_F(UpgradeButtonsTest, APriceWrappedToZeroOrBelowNeverLooksAffordable) {
    struct Case {
        const char* name;
        CoffeeMachineButton* button;
        int32_t Model::CoffeeMachine::*level;
        int64_t (CoffeeMachine::*price)() const;
        int32_t baseRevenue;   // one with which the price at the top level wraps
    };
    const Case cases[] = {
        {"production", production, &Model::CoffeeMachine::productionLevel, &CoffeeMachine::ProductionUpCost, 3},
        {"revenue", revenue, &Model::CoffeeMachine::revenueLevel, &CoffeeMachine::RevenueUpCost, 3},
        {"conveyor", conveyor, &Model::CoffeeMachine::conveyorLevel, &CoffeeMachine::ConveyorUpCost, 1},
        {"reload", reload, &Model::CoffeeMachine::reloadLevel, &CoffeeMachine::ReloadUpCost, 1},
    };
    // More than the largest int64_t, so with a price of 0 or below a plain comparison of money and
    // price would say yes.
    SetMoney(1e30f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model::CoffeeMachine& record = *machine->coffeeMachine;
        const int32_t old = record.*c.level;
        machine->_baseRevenue = c.baseRevenue;
        record.*c.level = 2'147'483'647;
        machine->SetParameters();
        // Makes sure that the price in this case did wrap; a positive one would test nothing here.
        ASSERT_LE((machine->*c.price)(), 0);
        c.button->SetParameters();
        EXPECT_FALSE(c.button->button->interactable());
        EXPECT_FALSE(c.button->_pulsingButton->_pulsing);
        SetMoney(2e30f);   // a money change keeps it so
        EXPECT_FALSE(c.button->button->interactable());
        // Puts the level back, so that the next case has only its own parameter at the top.
        record.*c.level = old;
    }
}

TEST_F(UpgradeButtonsTest, UpgradeClickPaysAndSettlesOnTheNewLevelAndPrice) {
    const int64_t price = machine->ProductionUpCost();
    // The extra 5 is what remains after paying. It does not cover the price at level 8, hence the
    // off look at the end.
    SetMoney(static_cast<float>(price) + 5);
    ExpectLook(*production, true);
    production->ProductionUp();
    EXPECT_EQ(machine->coffeeMachine->productionLevel, 8);
    EXPECT_FLOAT_EQ(Controller().Money(), 5);
    EXPECT_EQ(production->value->text(), "8");
    EXPECT_EQ(production->cost->text(), DigitFormat::Short(static_cast<double>(machine->ProductionUpCost())));
    ExpectLook(*production, false);
}

TEST_F(UpgradeButtonsTest, BaseButtonLeavesItsOperationsToTheConcreteButtons) {
    auto& o = scene->CreateObject("Plain", &machine->gameObject());
    o.AddComponent<engine::Button>();
    // Has a Button but is given no texts, icon or pulse, so the exception must come before they
    // are needed.
    auto& plain = o.AddComponent<CoffeeMachineButton>();
    EXPECT_THROW(plain.SetParameters(), std::logic_error);
}

}  // namespace
