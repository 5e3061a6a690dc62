// The HUD's x3 advert button and the advert manager in the real game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <limits>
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

// An active player's x3 adverts triple the money each time: without a cap it soon overflows the
// float to infinity, and every text and comparison after it goes wrong.
TEST_F(HudAdsButtonTest, MoneyThatWouldOverflowStaysAtTheLargestFloatWithOneLogLine) {
    constexpr float most = std::numeric_limits<float>::max();
    store->SetFloat("Money", 2e38f);
    store->SetFloat("TotallyEarned", 3e38f);
    StartGame(3);
    engine::GameObject& button = Hud("AdsButton/Button");
    log->Clear();
    for (int advert = 0; advert < 2; ++advert) {
        ASSERT_EQ(events->Tap(button), &button);
        sdk->Displayed();
        sdk->Reward();
        sdk->Hidden();
        sdk->Loaded();
        Frames(2);
        EXPECT_EQ(GameController::Instance()->Money(), most) << "advert " << advert;
    }
    // A reward as the pop-ups pay it, onto the earnings too.
    GameController::Instance()->AddMoney(1e38f, true);
    Frames(400);   // cups pay onto the capped amounts
    EXPECT_EQ(GameController::Instance()->Money(), most);
    EXPECT_EQ(GameController::Instance()->TotallyEarned(), most);
    EXPECT_EQ(store->GetFloat("Money"), most);
    // One line for each amount when it reaches the cap, none for each sum after it.
    int money = 0, earned = 0;
    for (const auto& e : log->Entries()) {
        money += e.line.starts_with("Money reached the largest amount");
        earned += e.line.starts_with("Money earned reached the largest amount");
    }
    EXPECT_EQ(money, 1);
    EXPECT_EQ(earned, 1);

    const std::string shown = Hud("Money").GetComponent<engine::Text>()->text();
    EXPECT_EQ(shown.find("inf"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xE2\x88\x9E"), std::string::npos) << shown;
    EXPECT_EQ(shown.front(), '$') << shown;
    for (const char* cost : {"ProductionUp/Cost", "RevenueUp/Cost", "ConveyorUp/Cost", "ReloadUp/Cost"}) {
        const engine::GameObject* o = scene->FindByPath(std::string("Canvas/Floor/Viewport/Content/Stage1/Open/") + cost);
        ASSERT_NE(o, nullptr) << cost;
        const engine::Button* control = o->transform().parent()->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(control, nullptr) << cost;
        EXPECT_TRUE(control->interactable()) << cost << ": ample money buys";
    }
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
