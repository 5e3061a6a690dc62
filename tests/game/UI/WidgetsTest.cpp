// The pop-up widgets and their reward buttons on a small hand-built tree: what opens, what each
// button shows and pays, and the advert exchange as the buttons see it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "game/Controllers/Coffee/BonusCupMotion.h"
#include "game/DigitFormat.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"
#include "game/UI/BonusCupWidget.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "game/UI/Buttons/BonusCupForAdsButton.h"
#include "game/UI/Buttons/BonusCupStandartButton.h"
#include "game/UI/Buttons/MoneyForLevelUpAdsButton.h"
#include "game/UI/Buttons/MoneyForLevelUpButton.h"
#include "game/UI/LevelUpWidget.h"
#include "game/UI/WidgetsController.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudFixture;

// The answering side of the rewarded exchange: answers each request at once with `answer`, or
// keeps it waiting when there is none.
class FakeAdverts : public engine::ComponentOf<FakeAdverts> {
public:
    // Left empty, the request stays open and the test raises the result itself when it wants to.
    std::optional<bool> answer;
    int requests = 0;
    // Subscribing at scene start and unsubscribing on destruction keeps the event list from
    // holding a component that is gone.
    void Start() override { Events::RewardedAdsRequest.Subscribe(this, &FakeAdverts::Request); }
    void OnDestroy() override { Events::RewardedAdsRequest.Unsubscribe(this, &FakeAdverts::Request); }
    void Request() {
        ++requests;
        // Raised inside the request, so the button receives its answer before its own call has
        // returned.
        if (answer) Events::RewardedAdsResult_Call(*answer);
    }
};

// SetUp builds the tree but does not start it. A test can therefore still add machines or widgets,
// and calls StartAt when the tree is complete.
class WidgetsTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        Build(*canvas);
    }

    // Makes a reward button of type B with the engine button and a child text already in place.
    // TextOf later finds that text through the children.
    template <class B>
    B& Reward(engine::GameObject& parent, const std::string& name) {
        auto& o = scene->CreateObject(name, &parent);
        o.AddComponent<engine::Button>();
        scene->CreateObject("Amount", &o).AddComponent<engine::Text>();
        return o.AddComponent<B>();
    }

    // Canvas/Widgets: the controller with one state per widget and "Idle", the level-up and the
    // bonus-cup widgets with their buttons; the cross-promotion widget beside it.
    void Build(engine::GameObject& parent) {
        auto& root = scene->CreateObject("Widgets", &parent);
        auto& animator = root.AddComponent<engine::Animator>();
        // The states carry the names of the widget types, which lets tests compare State() with
        // ToString(type).
        for (const char* state : {"Idle", "LevelUp", "StageUnlock", "BonusCup"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->duration = 0.1f;
            // Each clip sets both widgets at time 0: on when the names agree, off otherwise.
            // "LevelUp" shows one and hides the other, while "Idle" and "StageUnlock" hide both.
            // Widgets are thus shown by the animator, and a test has to run a frame before it
            // looks at Shown.
            for (const char* w : {"LevelUp", "BonusCup"}) clip->Active(w, {{0.0f, std::string(state) == w}});
            animator.AddState(state, clip);
        }
        animator.defaultState = "Idle";
        // The object's name must equal the one used in the clips, or the state would have nothing
        // to switch. The same goes for "BonusCup" below.
        auto& levelUp = scene->CreateObject("LevelUp", &root);
        levelWidget = &levelUp.AddComponent<LevelUpWidget>();
        levelWidget->widgetType = WidgetType::LevelUp;
        levelPlain = &Reward<MoneyForLevelUpButton>(levelUp, "Plain");
        levelAds = &Reward<MoneyForLevelUpAdsButton>(levelUp, "Ads");
        auto& bonus = scene->CreateObject("BonusCup", &root);
        bonusWidget = &bonus.AddComponent<BonusCupWidget>();
        bonusWidget->widgetType = WidgetType::BonusCup;
        bonusWidget->CoffeeWindow = &scene->CreateObject("Coffee", &bonus);
        bonusWidget->CakeWindow = &scene->CreateObject("Cake", &bonus);
        bonusPlain = &Reward<BonusCupStandartButton>(bonus, "Plain");
        bonusAds = &Reward<BonusCupForAdsButton>(bonus, "Ads");
        controller = &root.AddComponent<WidgetsController>();
        promo = &scene->CreateObject("Promo", &parent);
        // Window and widget are separate objects, so a test can tell a closed video from a removed
        // widget.
        promoWindow = &scene->CreateObject("Window", promo);
        promo->AddComponent<MarrowbyGames::CrossPromo::MarrowbyMore>().VideoPlayerWindow = promoWindow;
        adverts = &scene->CreateObject("Adverts", &parent).AddComponent<FakeAdverts>();
    }

    // The progress is saved before the scene starts, and the single frame lets "Idle" take effect,
    // so both widgets are hidden when the test goes on.
    void StartAt(int32_t level, float totallyEarned = 0, float money = 0) {
        SaveProgress(level, totallyEarned, money);
        Start();
        Frames(1);
    }
    std::string State() const { return controller->animator->currentState(); }
    static std::string TextOf(const engine::Component& button) {
        return button.GetComponentInChildren<engine::Text>(true)->text();
    }
    // Goes through the game's own formatter, so the tests check the amount and the plus sign
    // without fixing the short number format.
    static std::string Plus(double amount) { return "+" + DigitFormat::Short(amount); }
    bool Shown(const Widget& w) const { return w.gameObject().activeInHierarchy(); }
    // The cross-promotion window as it stands while its video plays.
    void PromoPlaying() {
        // Window and status are set by hand because no video is launched here; PromoShown asks for
        // both.
        promoWindow->SetActive(true);
        MarrowbyGames::CrossPromo::MarrowbyMore::CrossPromoStatus() = MarrowbyGames::CrossPromo::MarrowbyMore::CrossPromoStatusType::Playing;
    }
    bool PromoShown() const {
        return promoWindow->activeSelf() && MarrowbyGames::CrossPromo::MarrowbyMore::CrossPromoStatus() ==
                                                MarrowbyGames::CrossPromo::MarrowbyMore::CrossPromoStatusType::Playing;
    }

    WidgetsController* controller = nullptr;
    LevelUpWidget* levelWidget = nullptr;
    BonusCupWidget* bonusWidget = nullptr;
    MoneyForLevelUpButton* levelPlain = nullptr;
    MoneyForLevelUpAdsButton* levelAds = nullptr;
    BonusCupStandartButton* bonusPlain = nullptr;
    BonusCupForAdsButton* bonusAds = nullptr;
    engine::GameObject* promo = nullptr;
    engine::GameObject* promoWindow = nullptr;
    FakeAdverts* adverts = nullptr;
};

// Drives the controller through events alone. The event picks and fills the widget, and the
// following frame lets the animator show it.
TEST_F(WidgetsTest, ShowFillsTheWidgetOfTheTypeAndPlaysItsStateHideGoesBackToIdle) {
    StartAt(3);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(Shown(*levelWidget));
    EXPECT_FALSE(Shown(*bonusWidget));

    struct Row {
        WidgetType type;
        int32_t variant;
        bool coffee, cake;
    };
    // The last row repeats the first, to prove that going back to coffee also hides the cake
    // window.
    const Row rows[] = {{WidgetType::BonusCup, 0, true, false},
                        {WidgetType::BonusCup, 3, false, true},
                        {WidgetType::BonusCup, 0, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.variant);
        Events::ShowWidget_Call(r.type, r.variant);
        Frames(1);
        EXPECT_EQ(State(), "BonusCup");
        EXPECT_TRUE(controller->widgetOpened);
        EXPECT_TRUE(Shown(*bonusWidget));
        EXPECT_FALSE(Shown(*levelWidget));
        EXPECT_EQ(bonusWidget->CoffeeWindow->activeSelf(), r.coffee);
        EXPECT_EQ(bonusWidget->CakeWindow->activeSelf(), r.cake);
    }

    // No stack: the level-up state simply replaces the bonus cup's, filled without a variant.
    Events::ShowWidget_Call(WidgetType::LevelUp, -1);
    Frames(1);
    EXPECT_EQ(State(), "LevelUp");
    EXPECT_TRUE(Shown(*levelWidget));
    EXPECT_FALSE(Shown(*bonusWidget));
    // A quarter of 270 is 67.5, and the fraction is dropped.
    EXPECT_EQ(levelWidget->money, 67u) << "a goal of 270 gives 67";

    for (int i = 0; i < 2; ++i) {   // the second time nothing is open
        Events::HideWidget_Call();
        Frames(1);
        EXPECT_EQ(State(), "Idle");
        EXPECT_FALSE(controller->widgetOpened);
        EXPECT_FALSE(Shown(*levelWidget));
        EXPECT_FALSE(Shown(*bonusWidget));
    }
    // Hiding neither clears the amount nor pays it out.
    EXPECT_EQ(levelWidget->money, 67u);
    EXPECT_FLOAT_EQ(Controller().Money(), 0.0f);
}

// The amounts are read without running a frame, as the show event fills the buttons at once.
TEST_F(WidgetsTest, LevelUpOffersAQuarterOfTheNewGoalAndItsAdvertMultiple) {
    StartAt(2);
    Controller().LevelUp();   // to level 3: goal 270
    Events::ShowWidget_Call(WidgetType::LevelUp, -1);
    EXPECT_EQ(levelPlain->money, 67u);
    // The multiple is taken from the already truncated 67, giving 134; doubling 67.5 first would
    // have given 135.
    EXPECT_EQ(levelAds->money, 134u);
    EXPECT_EQ(TextOf(*levelPlain), Plus(67));
    EXPECT_EQ(TextOf(*levelAds), Plus(134));

    // The advert button stores and shows the multiplied amount; another multiplier is the scene's.
    bonusPlain->SetMoney(1500);
    bonusAds->SetMoney(1500);
    EXPECT_EQ(bonusAds->money, 3000u);
    EXPECT_EQ(TextOf(*bonusAds), Plus(3000));
    EXPECT_EQ(TextOf(*bonusPlain), Plus(1500));
    // The multiplier is read when the amount is set, so the new factor shows after the next
    // SetMoney: 1500 x 5 = 7500.
    bonusAds->multiplier = 5;
    bonusAds->SetMoney(1500);
    EXPECT_EQ(bonusAds->money, 7500u);
}

// Expected values are worked out by hand from the formula below, with the fraction dropped at the
// end.
TEST_F(WidgetsTest, BonusCupRewardGrowsWithTheStageOfTheTappedCupInSinglePrecision) {
    StartAt(3);
    struct Row {
        int64_t line;   // 0: no cup tapped yet
        int32_t level;
        uint64_t expected;
    };
    // ((L + 100) / 100) x (goal div 80) + 10 L; level 3's goal is 270, level 10's 10737.
    const Row rows[] = {{0, 3, 13}, {5, 3, 53}, {5, 10, 190}, {30, 10, 474}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        Controller().SetLevel(r.level);
        // The line stays set from row to row, so the row without a tapped cup has to come first.
        if (r.line) bonusWidget->LastBonusCupLine = r.line;
        Events::ShowWidget_Call(WidgetType::BonusCup, 0);
        EXPECT_EQ(bonusWidget->money, r.expected);
        EXPECT_EQ(bonusPlain->money, r.expected);
        // Twice the truncated amount, as with the level-up reward.
        EXPECT_EQ(bonusAds->money, 2 * r.expected);
    }
}

// Both rewards raise the money, but only the bonus cup's also raises the total earned, which is
// what fills the level bar.
TEST_F(WidgetsTest, PlainRewardsPayAtOnceAndCloseOnlyBonusCupRewardsCountTowardsTheLevel) {
    StartAt(3, 300, 10);
    struct Row {
        WidgetType type;
        RewardButton* button;
        uint64_t amount;
        bool countsTowardsLevel;
    };
    // 67 is a quarter of the goal 270. 13 is the bonus cup at level 3 with no cup tapped.
    const Row rows[] = {{WidgetType::LevelUp, levelPlain, 67, false}, {WidgetType::BonusCup, bonusPlain, 13, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(ToString(r.type));
        Events::ShowWidget_Call(r.type, r.type == WidgetType::LevelUp ? -1 : 0);
        Frames(1);
        // Read after the pop-up opened and just before the payment, so the differences below
        // belong to GiveMoney alone.
        const float money = Controller().Money(), earned = Controller().TotallyEarned();
        r.button->GiveMoney();
        EXPECT_FLOAT_EQ(Controller().Money(), money + static_cast<float>(r.amount));
        EXPECT_FLOAT_EQ(Controller().TotallyEarned(), earned + (r.countsTowardsLevel ? static_cast<float>(r.amount) : 0.0f));
        // The controller's state changes inside the call; a frame would be needed only for the
        // widget to vanish from view.
        EXPECT_EQ(State(), "Idle");
        EXPECT_FALSE(controller->widgetOpened);
    }
    // Nothing to pay is paid as nothing, shown as such.
    levelPlain->SetMoney(0);
    EXPECT_EQ(TextOf(*levelPlain), Plus(0));
    const float money = Controller().Money();
    levelPlain->GiveMoney();
    EXPECT_FLOAT_EQ(Controller().Money(), money);
}

// Takes each advert button through a refusal and then a late success on the same open pop-up, so a
// leftover of the first attempt would show in the second.
TEST_F(WidgetsTest, AnAdvertRewardPaysOnlyWhenTheAdvertSaysItWasEarned) {
    StartAt(3, 300, 10);
    PromoPlaying();
    // Must be set before the pop-ups open, because opening reads it to decide whether the advert
    // buttons can be clicked.
    Controller().RewardedLoaded = true;
    struct Row {
        WidgetType type;
        AdsRewardButton* button;
        uint64_t amount;
        bool countsTowardsLevel;
    };
    // Twice the plain rewards: 2 x 67 and 2 x 13.
    const Row rows[] = {{WidgetType::LevelUp, levelAds, 134, false}, {WidgetType::BonusCup, bonusAds, 26, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(ToString(r.type));
        Events::ShowWidget_Call(r.type, r.type == WidgetType::LevelUp ? -1 : 0);
        Frames(1);
        ASSERT_TRUE(r.button->button->interactable());
        const float money = Controller().Money(), earned = Controller().TotallyEarned();

        // Declined: nothing paid, the pop-up stays, the button waits for news of a new advert.
        adverts->answer = false;
        r.button->GiveMoney();
        Frames(2);
        EXPECT_FLOAT_EQ(Controller().Money(), money);
        EXPECT_EQ(State(), ToString(r.type));
        EXPECT_FALSE(r.button->button->interactable());
        // RewardedLoaded has stayed true; it is the event that makes the button look at it again.
        Events::RewardedAdsLoaded_Call();
        EXPECT_TRUE(r.button->button->interactable());

        // Earned, told a few frames later: paid once, closed.
        adverts->answer.reset();
        r.button->GiveMoney();
        Frames(3);
        EXPECT_FALSE(r.button->button->interactable()) << "not clickable while it waits";
        EXPECT_EQ(State(), ToString(r.type));
        Events::RewardedAdsResult_Call(true);
        Frames(1);
        EXPECT_FLOAT_EQ(Controller().Money(), money + static_cast<float>(r.amount));
        EXPECT_FLOAT_EQ(Controller().TotallyEarned(), earned + (r.countsTowardsLevel ? static_cast<float>(r.amount) : 0.0f));
        EXPECT_EQ(State(), "Idle");
        // More frames after the payment, to catch a reward that is paid a second time.
        Frames(5);
        EXPECT_FLOAT_EQ(Controller().Money(), money + static_cast<float>(r.amount));
    }
    // Two buttons with two requests each, the refused one and the delayed one.
    EXPECT_EQ(adverts->requests, 4);
    // Only the level-up advert reward takes the cross-promotion video away.
    EXPECT_FALSE(PromoShown());
    EXPECT_FALSE(promoWindow->activeSelf());
    EXPECT_TRUE(promo->activeSelf()) << "the widget itself stays, to be launched again";
}

// Needs a scene of its own: in the test above the level-up reward has already closed the video by
// the time the bonus cup is paid.
TEST_F(WidgetsTest, TheCrossPromotionStaysForABonusCupAdvertReward) {
    StartAt(3);
    PromoPlaying();
    Controller().RewardedLoaded = true;
    // The result arrives inside GiveMoney, the opposite of the delayed answer above.
    adverts->answer = true;
    Events::ShowWidget_Call(WidgetType::BonusCup, 0);
    bonusAds->GiveMoney();
    Frames(2);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(PromoShown());
}

// Neither pop-up is opened in the loop, so the buttons have to react while their widgets are
// inactive. Going from true to false and back covers both directions.
TEST_F(WidgetsTest, AdvertButtonsFollowAvailabilityEvenWhileHidden) {
    StartAt(3);
    for (bool loaded : {true, false, true}) {
        SCOPED_TRACE(loaded);
        Controller().RewardedLoaded = loaded;
        Events::RewardedAdsLoaded_Call();
        EXPECT_FALSE(Shown(*levelWidget));
        EXPECT_EQ(levelAds->button->interactable(), loaded);
        EXPECT_EQ(bonusAds->button->interactable(), loaded);
    }
    // Opening reads it afresh.
    Controller().RewardedLoaded = false;
    Events::ShowWidget_Call(WidgetType::LevelUp, -1);
    EXPECT_FALSE(levelAds->button->interactable());
}

// The animator does have a "StageUnlock" state, but no Widget carries that type. The controller
// has to stop at the missing widget instead of playing a state with nothing to show.
TEST_F(WidgetsTest, AWidgetTypeWithoutAWidgetIsLoggedAndPlaysNothing) {
    StartAt(3);
    // Drops what was logged during start-up, so the error found below comes from this event.
    log->Clear();
    Events::ShowWidget_Call(WidgetType::StageUnlock, -1);
    Frames(1);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "StageUnlock"));
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(Shown(*levelWidget));
}

// The level-up type is not the duplicated one, yet its event is ignored too: the clash disables
// the whole controller and not just the type concerned.
TEST_F(WidgetsTest, TwoWidgetsOfOneTypeLeaveTheControllerDeaf) {
    // Added before StartAt, so that the duplicate is already in the tree when the scene starts.
    auto& second = scene->CreateObject("Second", &controller->gameObject());
    second.AddComponent<Widget>().widgetType = WidgetType::BonusCup;
    StartAt(3);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "BonusCup"));
    Events::ShowWidget_Call(WidgetType::LevelUp, -1);
    Frames(1);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(controller->widgetOpened);
}

// A bonus cup riding on a stage, tapped.
class BonusCupClickTest : public WidgetsTest {
protected:
    // The cup hangs under the machine's object, which ties it to a stage; `kind` later decides
    // between the coffee and the cake window.
    BonusCoffeeButton& Cup(CoffeeMachine& machine, int32_t kind) {
        auto& cup = scene->CreateObject("BonusCup", &machine.gameObject());
        cup.AddComponent<BonusCupMotion>();
        auto& button = cup.AddComponent<BonusCoffeeButton>();
        button.TypeBonusCup = kind;
        return button;
    }
};

TEST_F(BonusCupClickTest, ATapOpensTheVariantOfItsKindForItsStageAndRemovesTheCup) {
    CoffeeMachine& five = AddMachine(4);
    StartAt(3);
    five.coffeeMachine->revenueLevel = 4;
    five._baseRevenue = 3;
    // Called after both inputs are set, so that the machine's figures follow from them; 3 x 4 is
    // the 12 expected as RevenueBonusCup.
    five.SetParameters();
    struct Row {
        int32_t kind;
        bool coffee;
    };
    for (const Row& r : {Row{0, true}, Row{2, false}}) {
        SCOPED_TRACE(r.kind);
        BonusCoffeeButton& button = Cup(five, r.kind);
        // The handle turns false once its object is destroyed, which lets the test ask about the
        // cup after the plain reference has become unusable.
        engine::Handle<engine::GameObject> cup(&button.gameObject());
        Frames(1);
        button.ShowBonusCoffeeWidget();
        EXPECT_EQ(Controller().RevenueBonusCup, 12u);
        EXPECT_EQ(bonusWidget->LastBonusCupLine, 5);
        EXPECT_EQ(State(), "BonusCup");
        EXPECT_EQ(bonusWidget->CoffeeWindow->activeSelf(), r.coffee);
        // 1.05 x 3 + 50 is 53.15, cut to 53. Both kinds pay the same, as the kind is not part of
        // the formula.
        EXPECT_EQ(bonusWidget->CakeWindow->activeSelf(), !r.coffee);
        // ((5 + 100) / 100) x (270 div 80) + 50
        EXPECT_EQ(bonusPlain->money, 53u);
        EXPECT_TRUE(cup) << "removed at the end of the frame";
        Frames(1);
        EXPECT_FALSE(cup);
        // Closes the pop-up so that the next kind has to open it again.
        Events::HideWidget_Call();
    }
    EXPECT_FLOAT_EQ(Controller().Money(), 0.0f) << "a tapped cup pays nothing by itself";
}

}  // namespace
