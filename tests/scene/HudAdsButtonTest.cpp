// The HUD's x3 advert button and the advert manager in the real game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/RectGeometry.h"
#include "engine/ui/SceneDump.h"
#include "AdsSceneFixture.h"

namespace {

// Checks the HUD's advert button from hidden to paid, and the advert manager's entry in the scene
// dump. SDK callbacks are played by hand, so the order Displayed, Reward, Hidden is the test's to
// keep.
class HudAdsButtonTest : public AdsSceneFixture {
protected:
    engine::GameObject& Hud(const std::string& name) {
        engine::GameObject* o = scene->FindByPath("Canvas/HUD/" + name);
        if (!o) throw std::runtime_error("no HUD part " + name);
        return *o;
    }
    static engine::Rect RectOf(const engine::GameObject& o) { return engine::RectGeometry::Of(o.transform()).world; }
};

TEST_F(HudAdsButtonTest, AppearsWithAnAdvertClearOfTheRestOfTheHudAndPaysWhenTapped) {
    StartGame(1, false);
    engine::GameObject& button = Hud("AdsButton/Button");
    EXPECT_FALSE(button.activeInHierarchy());

    sdk->Loaded();
    ASSERT_TRUE(button.activeInHierarchy());
    const engine::Rect r = RectOf(button);
    const engine::Rect hud = RectOf(Hud(""));
    // Two opposite corners are enough, since both rectangles are upright.
    EXPECT_TRUE(hud.Contains({r.x, r.y}) && hud.Contains({r.xMax(), r.yMax()})) << "inside the HUD, far from the banner";
    for (const char* other : {"Coin", "Money", "Level", "LevelBar", "LevelBar/Fill/LevelUpButton", "SettingsButton"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(r.Overlaps(RectOf(Hud(other))));
    }

    EXPECT_EQ(events->Tap(button), &button);
    ASSERT_EQ(sdk->Count("ShowRewardedAd"), 1);
    // The count asserted above guarantees that the call list is not empty.
    EXPECT_EQ(sdk->calls.back().arg, "crema-rewarded");
    sdk->Displayed();
    const float money = GameController::Instance()->Money();   // the belt pays meanwhile
    sdk->Reward();
    sdk->Hidden();
    // No frame runs after the balance is read, so the belt adds nothing and an exact comparison
    // holds. From a balance of 4 the reward is 2 * (4 + 1) = 10, which leaves 14.
    EXPECT_EQ(GameController::Instance()->Money(), money + 2 * (money + 1));
}

TEST_F(HudAdsButtonTest, TheDumpCarriesTheManagersState) {
    StartGame(1);
    sdk->BannerLoaded();
    sdk->overlay = 12.5;
    const nlohmann::json dump = engine::SceneDump::ToJson(*scene);
    nlohmann::json ads;
    // If no object has this path, or it has no "ads" entry, the value stays null and the
    // comparison below fails.
    for (const auto& o : dump["objects"])
        if (o["path"] == "AdsController") ads = o.value("ads", nlohmann::json());
    // The whole object is compared, so a key added to the manager's dump must be added here too.
    EXPECT_EQ(ads, (nlohmann::json{{"initialized", true}, {"rewardedReady", true}, {"retryAttempt", 0},
                                   {"bannerShown", true}, {"overlay", 12.5}}));
}

}  // namespace
