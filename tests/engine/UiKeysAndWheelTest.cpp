// The wheel and the keys as the event system routes them: scroll to the handler under the pointer,
// Escape to the pop-up on top.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/PointerHandlers.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

class ScrollRecorder : public ComponentOf<ScrollRecorder>, public IScrollHandler {
public:
    std::vector<float> deltas;
    void OnScroll(PointerEventData& e) override { deltas.push_back(e.scrollDelta.y); }
};

// A pop-up that closes on the back key, as the game's will.
class Popup : public ComponentOf<Popup>, public ICancelHandler {
public:
    std::vector<std::string>* journal = nullptr;
    bool fails = false;
    void OnCancel() override {
        journal->push_back(gameObject().name);
        if (fails) throw std::runtime_error("close broke");
        gameObject().SetActive(false);
    }
};

class KeysAndWheelTest : public ::testing::Test {
protected:
    UiTestScene ui;
    std::vector<std::string> journal;

    Popup& MakePopup(const std::string& name) {
        GameObject& o = ui.Panel(ui.canvas, name, 100, 100, 800, 800);
        auto& p = o.AddComponent<Popup>();
        p.journal = &journal;
        return p;
    }
    void Key(KeyCode key) { ui.Key(key); }
};

TEST_F(KeysAndWheelTest, ScrollGoesToTheNearestHandlerAboveWhatIsUnderThePointer) {
    GameObject& list = ui.Panel(ui.canvas, "List", 0, 0, 1080, 1000);
    auto& recorder = list.AddComponent<ScrollRecorder>();
    ui.Panel(list, "Row", 0, 100, 1080, 200);
    GameObject& hud = ui.Panel(ui.canvas, "Hud", 0, 1500, 1080, 420);

    ui.Move({540, 200});   // over the row
    EXPECT_TRUE(ui.events.Scroll(150));
    // A window's wheel notch away from the user shows what lies above: the content moves down.
    InputEvent notch;
    notch.type = InputEvent::Type::Scroll;
    notch.scrollY = 1.5f;
    ui.events.Dispatch(notch);
    EXPECT_EQ(recorder.deltas, (std::vector<float>{150, -1.5f * ui.events.wheelStep}));

    ui.Move({540, 1600});   // over the HUD, which does not scroll
    EXPECT_FALSE(ui.events.Scroll(150));
    hud.SetActive(false);
    ui.Move({540, 800});
    EXPECT_TRUE(ui.events.Scroll(-40));
    EXPECT_EQ(recorder.deltas.size(), 3u);
}

TEST_F(KeysAndWheelTest, EscapeClosesOnlyThePopupOnTopThenTheOneBelow) {
    MakePopup("Settings");
    Popup& shop = MakePopup("Shop");
    MakePopup("Hidden").gameObject().SetActive(false);
    Popup& disabled = MakePopup("Disabled");
    disabled.SetEnabled(false);

    Key(KeyCode::Escape);
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop"}));
    EXPECT_FALSE(shop.gameObject().activeSelf());
    EXPECT_TRUE(ui.events.Cancel());
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop", "Settings"}));
    // Nothing open: the key does nothing.
    EXPECT_FALSE(ui.events.Cancel());
    Key(KeyCode::Escape);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(KeysAndWheelTest, AFailingCloseIsLoggedAndLeavesThePopupOpen) {
    Popup& p = MakePopup("Broken");
    p.fails = true;
    EXPECT_TRUE(ui.events.Cancel());
    EXPECT_TRUE(ui.Logged(LogLevel::Error, "close broke"));
    EXPECT_TRUE(p.gameObject().activeSelf());
}

TEST(KeyNames, AreSdlsNamesAndReadBackCaseInsensitively) {
    for (KeyCode k : {KeyCode::Escape, KeyCode::PageUp, KeyCode::PageDown, KeyCode::Home, KeyCode::End, KeyCode::F11,
                      KeyCode::F1, KeyCode::Question}) {
        EXPECT_EQ(KeyNames::FromName(KeyNames::Name(k)), k);
    }
    EXPECT_EQ(KeyNames::Name(KeyCode::PageDown), "PageDown");
    EXPECT_EQ(KeyNames::FromName("pagedown"), KeyCode::PageDown);
    EXPECT_EQ(KeyNames::FromName("f11"), KeyCode::F11);
    for (const char* bad : {"", "Page", "PageDownX", "Esc", "F2", "??"}) EXPECT_EQ(KeyNames::FromName(bad), KeyCode::None) << bad;
}

}  // namespace
