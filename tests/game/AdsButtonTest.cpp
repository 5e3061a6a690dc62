/*
 * Follows the reward button from a click through a scripted advert to the player's money and the
 * saved value. The button's script sits on a holder object and shows or hides a child, and it
 * learns of finished loads through events, so the tests raise SDK events in the order an advert
 * would.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AdsFixture.h"
#include "game/AdsButton.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"

namespace {

class MoneyListener : public engine::ComponentOf<MoneyListener> {
public:
    int raised = 0;
    // The event bus outlives the scene, so the subscription made here has to be undone in
    // OnDestroy.
    void Awake() override { Events::MoneyChanged.Subscribe(this, &MoneyListener::OnMoney); }
    void OnDestroy() override { Events::MoneyChanged.Unsubscribe(this, &MoneyListener::OnMoney); }
    void OnMoney() { ++raised; }
};

class AdsButtonTest : public AdsFixture {
protected:
    // The button under a holder that stays active, as the scene builds it.
    AdsButton& AddButton() {
        engine::GameObject& holder = scene->CreateObject("AdsButton");
        engine::GameObject& child = scene->CreateObject("Button", &holder);
        auto& button = child.AddComponent<engine::Button>();
        auto& ads = holder.AddComponent<AdsButton>();
        // Assigned before the step, so that Start already finds the button.
        ads._skipLvl = &button;
        scene->Step(Frame);   // its Start
        return ads;
    }
};

TEST_F(AdsButtonTest, AnEarnedRewardTurnsOneHundredIntoThreeHundredAndTwoAndSavesIt) {
    StartReady();
    game->SetMoney(100);
    // Added after the money is set to 100, so only the payout is counted.
    auto& money = scene->CreateObject("Listener").AddComponent<MoneyListener>();
    AdsButton& button = AddButton();
    button._skipLvl->onClick.Invoke();
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 1);
    sdk->Displayed();
    EXPECT_EQ(game->Money(), 100.0f) << "nothing is paid before the reward";
    sdk->Reward();
    EXPECT_EQ(game->Money(), 302.0f);
    EXPECT_EQ(money.raised, 1);

    // Saved at once: a store opened afresh on the same file reads it.
    engine::KeyValueStore reopened((folder / "prefs.sqlite").string());
    EXPECT_EQ(reopened.GetFloat("Money"), 302.0f);
}

// The exact result 3 x 16810092 + 2 = 50430278 lies halfway between two floats, which are 4 apart
// at this size. The expected lower one comes out only if the 2 is lost in an intermediate
// rounding; tripling first and then adding 2 would give 50430280 even in floats.
TEST_F(AdsButtonTest, TheRewardIsComputedInSinglePrecision) {
    // Worked in double and rounded once at the end, this would be 50430280.
    EXPECT_EQ(AdsButton::RewardedMoney(16810092.0f), 50430276.0f);
    EXPECT_EQ(AdsButton::RewardedMoney(0), 2.0f);
}

TEST_F(AdsButtonTest, ShowsWhileAnAdvertIsReadyRefreshedOnlyWhenOneLoads) {
    Start();
    sdk->Initialized();
    AdsButton& button = AddButton();
    engine::GameObject& shown = button._skipLvl->gameObject();
    EXPECT_FALSE(shown.activeSelf());

    sdk->Loaded();
    EXPECT_TRUE(shown.activeSelf());
    button._skipLvl->onClick.Invoke();
    sdk->Displayed(), sdk->Hidden();
    EXPECT_TRUE(shown.activeSelf()) << "stays until the next load answers";
    sdk->LoadFailed();
    EXPECT_TRUE(shown.activeSelf());
    sdk->ready = false;
    // Raised directly with ready set to false: the button must ask for readiness and not take the
    // event itself as a yes.
    sdk->Rewarded.OnAdLoaded.Raise("reward-unit", {});
    EXPECT_FALSE(shown.activeSelf());

    scene->DestroyImmediate(button.gameObject());
    sdk->Loaded();   // reaches nothing
}

}  // namespace
