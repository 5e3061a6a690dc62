// The player aids in the real game scene: the settings rows that keep them, what a player's taps
// and keys do.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "../game/GameServicesFixture.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/UI/PopupCheck.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "scene/GameScene.h"

namespace {

class PlayerAidsSceneTest : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
    }
    void TearDown() override {
        events.reset();
        GameServicesFixture::TearDown();
    }

    // A launch of the game on the test's store file; `before` may change the store first.
    void Launch() {
        events.reset();
        NewScene();
        if (store->HasPendingChanges()) store->Save();
        UseStore(std::make_shared<engine::KeyValueStore>(storePath));
        scene::BuildGameScene(*scene, {});
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        Frames(2);
        if (engine::GameObject* window = scene->FindByPath("Canvas/StatusWindow"); window && window->activeInHierarchy())
            Tap("Canvas/StatusWindow/Panel/Close");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = scene->FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    engine::GameObject* Tap(const std::string& path) {
        engine::GameObject* hit = events->Tap(At(path));
        Frames(1);
        return hit;
    }
    void Key(engine::KeyCode key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Key;
        e.key = key;
        events->Dispatch(e);
        Frames(1);
    }
    bool Open(const std::string& path) { return At(path).activeInHierarchy(); }
    bool OnTop(const std::string& path) {
        engine::GameObject& o = At(path);
        return o.GetSiblingIndex() + 1 == static_cast<int>(o.parent()->childCount());
    }
    // What the store file holds, read afresh: the value a crash right now would keep.
    int32_t Stored(const std::string& key, int32_t otherwise) {
        return engine::KeyValueStore(storePath).GetInt(key, otherwise);
    }

    std::unique_ptr<engine::EventSystem> events;
};

TEST_F(PlayerAidsSceneTest, TheBatterySaverSwitchStartsOffFlipsOnATapAndIsKeptAtOnce) {
    const std::string row = "Canvas/Settings/Panel/BatterySaver/Switch";
    Launch();
    Tap("Canvas/HUD/SettingsButton");
    EXPECT_FALSE(At(row + "/On").activeSelf());
    EXPECT_TRUE(At(row + "/Off").activeSelf());
    EXPECT_EQ(Tap(row), &At(row)) << "nothing lies over the switch";
    EXPECT_TRUE(At(row + "/On").activeSelf());
    EXPECT_FALSE(At(row + "/Off").activeSelf());
    EXPECT_EQ(Stored("BatterySaver", -1), 1);

    Launch();
    Tap("Canvas/HUD/SettingsButton");
    EXPECT_TRUE(At(row + "/On").activeSelf()) << "the next run shows what was kept";
    Tap(row);
    EXPECT_EQ(Stored("BatterySaver", -1), 0);
    EXPECT_FALSE(At(row + "/On").activeSelf());
}

TEST_F(PlayerAidsSceneTest, F1OrAQuestionMarkOpensTheHelpOnTopAndTheKeyOrEscapeOrCloseShutsIt) {
    Launch();
    const std::string help = "Canvas/Help";
    EXPECT_FALSE(Open(help));
    Key(engine::KeyCode::F1);
    ASSERT_TRUE(Open(help));
    EXPECT_TRUE(OnTop(help));
    EXPECT_EQ(At(help + "/Panel/FullScreen/Input").GetComponent<engine::Text>()->text(), "F11");
    // Modal: a click on the floor lands on the help's dimmer.
    engine::GameObject* hit = Tap("Canvas/Floor/Viewport/Content/Stage1/Open/Machine");
    while (hit && hit != &At(help)) hit = hit->parent();
    EXPECT_EQ(hit, &At(help));
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open(help)) << "the key closes it again";

    Key(engine::KeyCode::Question);
    EXPECT_TRUE(Open(help));
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Open(help));
    for (const char* close : {"Close", "Done"}) {
        Key(engine::KeyCode::F1);
        Tap(help + "/Panel/" + close);
        EXPECT_FALSE(Open(help)) << close;
    }
}

TEST_F(PlayerAidsSceneTest, TheHelpNeverOpensOverAnotherPopUpAndTheRatePromptWaitsForIt) {
    Launch();
    Tap("Canvas/HUD/SettingsButton");
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open("Canvas/Help")) << "not over the settings";
    Tap("Canvas/Settings/Panel/Statistics");
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(Open("Canvas/Help")) << "not over the statistics";
    Key(engine::KeyCode::Escape);
    Key(engine::KeyCode::Escape);
    ASSERT_FALSE(Open("Canvas/Settings"));
    Key(engine::KeyCode::F1);
    EXPECT_TRUE(Open("Canvas/Help")) << "once they are closed";

    // The open help counts as a pop-up for what opens by itself.
    EXPECT_TRUE(PopupCheck::AnyOpen(*scene));
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(PopupCheck::AnyOpen(*scene));
}

}  // namespace
