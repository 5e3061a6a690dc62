// Every control that plays a rewarded advert, tapped in the real game scene while no advert is
// ready: a toast says so over everything and fades away in about two seconds of game time.
#include <gtest/gtest.h>

#include <string>

#include "game/UI/NoAdvertHint.h"
#include "game/UI/Toast.h"
#include "engine/ui/Text.h"
#include "AdsSceneFixture.h"

namespace {

class NoAdvertToastTest : public AdsSceneFixture {
protected:
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = scene->FindByPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    bool ToastShown() { return At("Canvas/Toast").activeInHierarchy(); }
    std::string ToastText() { return At("Canvas/Toast/Text").GetComponent<engine::Text>()->text(); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(NoAdvertToastTest, ATapWhileNoAdvertIsReadySaysSoAndTheMessageFades) {
    const char* controls[] = {"Canvas/BoostBar/RevenueBoost", "Canvas/BoostBar/ProductionBoost",
                              "Canvas/HUD/AdsButton/Button",
                              "Canvas/Floor/Viewport/Content/Stage2/LockPart/UnlockForAdsButton",
                              "Canvas/HUD/OfferRush"};
    for (const char* path : controls) {
        SCOPED_TRACE(path);
        StartGame(1);
        // The loaded advert went and the next load failed: the x3 button shows until the next load.
        sdk->ready = false;
        sdk->LoadFailed();
        At("Canvas/HUD/OfferRush").SetActive(true);   // as the offer generator shows it
        Frames(1);
        ASSERT_FALSE(ToastShown());
        engine::GameObject& control = At(path);
        if (control.name == "UnlockForAdsButton") BringIntoView(control);
        EXPECT_EQ(events->Tap(control), &control);
        Frames(1);
        EXPECT_TRUE(ToastShown());
        EXPECT_EQ(ToastText(), NoAdvertHint::Message);
        EXPECT_EQ(scene->Roots()[0]->children().back().get(), &At("Canvas/Toast")) << "drawn over everything";
        EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
        Seconds(1.5);
        EXPECT_TRUE(ToastShown());
        Seconds(0.7);
        EXPECT_FALSE(ToastShown()) << "gone after about two seconds";
    }
}

TEST_F(NoAdvertToastTest, ATapWithAnAdvertReadyPlaysItAndSaysNothing) {
    StartGame(1);
    engine::GameObject& control = At("Canvas/BoostBar/RevenueBoost");
    EXPECT_EQ(events->Tap(control), &control);
    Frames(1);
    EXPECT_FALSE(ToastShown());
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 1);
}

TEST_F(NoAdvertToastTest, ANewMessageReplacesTheOneOnScreenWithItsFullTime) {
    StartGame(1);
    Toast::Show("first");
    Seconds(1.5);
    Toast::Show("second");
    EXPECT_EQ(ToastText(), "second");
    Seconds(1.5);
    EXPECT_TRUE(ToastShown()) << "the first message's fade does not end the second";
    Seconds(0.7);
    EXPECT_FALSE(ToastShown());
}

}  // namespace
