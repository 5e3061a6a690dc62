// The settings panel's save export and import, in the real game scene: shown only where the host
// installs a transfer service, each button asks it, and what it answers is told in a toast.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/services/SaveTransfer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "game/UI/SaveTransferSettings.h"
#include "scene/GameScene.h"

namespace {

// A host's transfer that answers when the test says, as a player picks a file some time later.
class FakeTransfer final : public engine::SaveTransfer {
public:
    std::vector<std::string> calls;
    // Callbacks not answered yet, oldest first; Answer takes them from the front.
    std::vector<Done> waiting;
    void Export(Done done) override {
        calls.push_back("export");
        waiting.push_back(std::move(done));
    }
    void Import(Done done) override {
        calls.push_back("import");
        waiting.push_back(std::move(done));
    }
    // Answers the oldest request. The callback leaves the queue before it runs, so one that asks
    // for another transfer while running only appends to a consistent queue. With nothing waiting,
    // the assertion fails the test and returns early.
    void Answer(bool ok, const std::string& message) {
        ASSERT_FALSE(waiting.empty());
        Done done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(ok, message);
    }
};

// Starts the game with its settings panel open and compares places on screen and toast texts. A
// transfer service has to be installed before Launch for the row to be there.
class SaveTransferSceneTest : public GameSceneFixture {
protected:
    static constexpr const char* Panel = "Canvas/Settings/Panel";

    // The game started and its settings panel open.
    void Launch() {
        StartScene();
        Tap("Canvas/HUD/SettingsButton");
    }
    engine::Rect World(const std::string& path) { return engine::RectGeometry::Of(At(path).transform()).world; }
    // Needs both the visible toast and the exact text, so a text left in a hidden toast does not
    // count.
    bool ToastShows(const std::string& text) {
        return At("Canvas/Toast").activeInHierarchy() && At("Canvas/Toast/Text").GetComponent<engine::Text>()->text() == text;
    }
};

// Shared edges count as inside.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
// Strict comparisons, so rectangles that only touch do not overlap: spans 0 to 100 and 100 to 200
// fail at 100 < 100.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(SaveTransferSceneTest, TheRowIsThereOnlyWithAServiceAndFitsThePanelBesideEveryOtherEntry) {
    Launch();
    EXPECT_EQ(Find(std::string(Panel) + "/SaveTransfer"), nullptr) << "a host without a way to hand files over";
    // Rectangles are kept by value, because the second Launch starts another scene and the layout
    // without the row is still needed for comparison.
    const engine::Rect plainPanel = World(Panel), plainDone = World(std::string(Panel) + "/Done");

    // Stays installed to the end of the test, so the scene launched next finds the service.
    engine::ServiceSlot<engine::SaveTransfer>::Scoped installed(std::make_shared<FakeTransfer>());
    Launch();
    const engine::Rect canvas = World("Canvas"), panel = World(Panel);
    EXPECT_TRUE(Inside(panel, canvas));
    // y + height is the top edge; with it fixed, room for the new row can come only from a lower
    // bottom edge.
    EXPECT_FLOAT_EQ(panel.y + panel.height, plainPanel.y + plainPanel.height) << "the panel grows downwards only";
    std::vector<std::string> entries;
    for (const auto& child : At(Panel).children()) {
        if (child->name != "Title" && child->name != "Close") entries.push_back(std::string(Panel) + "/" + child->name);
    }
    // The two buttons are children of the row and not of the panel, so the loop above does not
    // reach them.
    entries.push_back(std::string(Panel) + "/SaveTransfer/Export");
    entries.push_back(std::string(Panel) + "/SaveTransfer/Import");
    for (const std::string& a : entries) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(At(a).activeInHierarchy());
        EXPECT_TRUE(Inside(World(a), panel));
        for (const std::string& b : entries) {
            // rfind at position 0 is a starts-with test. A row naturally covers its own buttons,
            // so such pairs are left out; the added slash keeps a name that merely begins like
            // another from passing as its child.
            const bool nested = a.rfind(b + "/", 0) == 0 || b.rfind(a + "/", 0) == 0;
            if (a != b && !nested) {
                EXPECT_FALSE(Overlap(World(a), World(b))) << b;
            }
        }
    }
    // A smaller y is further down.
    EXPECT_LT(World(std::string(Panel) + "/Done").y, plainDone.y) << "CLOSE moved below the new row";
}

TEST_F(SaveTransferSceneTest, EachButtonAsksTheServiceAndItsAnswerIsToldInAToast) {
    // The test keeps its own pointer to the service, so it can read the calls and decide when each
    // answer comes.
    auto transfer = std::make_shared<FakeTransfer>();
    engine::ServiceSlot<engine::SaveTransfer>::Scoped installed(transfer);
    Launch();
    const std::string exportButton = std::string(Panel) + "/SaveTransfer/Export";
    const std::string importButton = std::string(Panel) + "/SaveTransfer/Import";

    EXPECT_EQ(Tap(exportButton), &At(exportButton));
    EXPECT_EQ(transfer->calls, (std::vector<std::string>{"export"}));
    EXPECT_FALSE(At("Canvas/Toast").activeInHierarchy()) << "nothing is told before the host answers";
    // A success with an empty message shows the game's own text, while the failures below show the
    // host's message word for word.
    transfer->Answer(true, "");
    Frames(1);
    EXPECT_TRUE(ToastShows(SaveTransferSettings::Exported));

    Tap(exportButton);
    transfer->Answer(false, "Export failed");
    Frames(1);
    EXPECT_TRUE(ToastShows("Export failed"));

    Tap(importButton);
    EXPECT_EQ(transfer->calls, (std::vector<std::string>{"export", "export", "import"}));
    transfer->Answer(false, "Not imported: not a save of this game");
    Frames(1);
    EXPECT_TRUE(ToastShows("Not imported: not a save of this game"));
    // Neither the success nor the two failures closed the settings.
    EXPECT_TRUE(At("Canvas/Settings").activeSelf()) << "the panel stays open for another try";
}

}  // namespace
