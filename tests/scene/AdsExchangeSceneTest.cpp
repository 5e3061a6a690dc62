// The pop-ups' advert rewards answered by the real advert manager over a scripted SDK.
#include <gtest/gtest.h>

#include <string>

#include "AdsSceneFixture.h"

namespace {

class AdsExchangeSceneTest : public AdsSceneFixture {
protected:
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* o = scene->FindByPath("Canvas/" + path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Level 2 reached: the level-up pop-up offers its plain and its advert reward.
    void LevelUp() {
        GameController::Instance()->AddMoney(20, true);
        Frames(1);
        events->Tap(Find("HUD/LevelBar/Fill/LevelUpButton"));
        Frames(1);
        ASSERT_TRUE(Find("Widgets/LevelUp").activeInHierarchy());
    }
};

TEST_F(AdsExchangeSceneTest, TheLevelUpAdvertRewardPaysOnlyForAWatchedAdvert) {
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        StartGame(1);
        LevelUp();
        engine::GameObject& collectAds = Find("Widgets/LevelUp/Panel/CollectAds");
        ASSERT_TRUE(collectAds.GetComponent<engine::Button>()->interactable());
        events->Tap(collectAds);
        ASSERT_EQ(sdk->Count("ShowRewardedAd"), 1);
        sdk->Displayed();
        const float money = GameController::Instance()->Money();
        if (rewarded) sdk->Reward();
        sdk->Hidden();
        Frames(90);
        // The belt pays meanwhile; the reward is 40 at level 2.
        const float gained = GameController::Instance()->Money() - money;
        if (rewarded) {
            EXPECT_GE(gained, 40.0f);
            EXPECT_FALSE(Find("Widgets/LevelUp").activeInHierarchy());
        } else {
            EXPECT_LT(gained, 40.0f);
            EXPECT_TRUE(Find("Widgets/LevelUp").activeInHierarchy());
        }
        EXPECT_EQ(sdk->Count("LoadRewardedAd"), 2) << "the close loads the next advert";
    }
}

}  // namespace
