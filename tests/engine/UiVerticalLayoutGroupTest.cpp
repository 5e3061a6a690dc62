/*
 * Runs a vertical layout group for one scene step and compares the world rectangles of its
 * children with hand-worked positions. The fixture builds the column and starts the scene; the
 * tests then change sibling order or activity and step again, because places are only read after a
 * step has run the layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

// A column 1000 high at y 500 with three children of different heights and pivots.
class VerticalLayoutGroupTest : public ::testing::Test {
protected:
    UiTestScene ui;
    GameObject* column = nullptr;
    std::vector<GameObject*> items;

    void SetUp() override {
        column = &ui.Box(ui.canvas, "Column", 100, 500, 300, 1000);
        auto& group = column->AddComponent<VerticalLayoutGroup>();
        group.paddingTop = 10;
        group.spacing = 20;
        const float heights[] = {100, 50, 200};
        for (int i = 0; i < 3; ++i) {
            // The y of 999 is a place the group has to overwrite, while the x of 40 must survive.
            GameObject& o = ui.Box(*column, "Item" + std::to_string(i), 40, 999, 120, heights[i]);
            o.transform().pivot = {0, i * 0.5f};   // bottom, middle, top
            items.push_back(&o);
        }
        ui.scene.Start();
    }
    // Top edge of each child, in canvas units.
    float Top(int i) const { return RectGeometry::Of(items[i]->transform()).world.yMax(); }
    float Left(int i) const { return RectGeometry::Of(items[i]->transform()).world.x; }
};

TEST_F(VerticalLayoutGroupTest, StacksChildrenFromTheTopInSiblingOrder) {
    ui.scene.Step(1.0f / 60);
    // The column's top is 500 + 1000 = 1500, less 10 of padding; the differing pivots must not
    // shift the edges.
    EXPECT_FLOAT_EQ(Top(0), 1490);
    EXPECT_FLOAT_EQ(Top(1), 1490 - 100 - 20);
    EXPECT_FLOAT_EQ(Top(2), 1490 - 100 - 20 - 50 - 20);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Left(i), 140);   // horizontal placement kept
}

TEST_F(VerticalLayoutGroupTest, FirstSiblingTakesTheTopPlaceAndInactiveChildrenNone) {
    items[1]->SetActive(false);
    items[2]->SetAsFirstSibling();
    ui.scene.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Top(2), 1490);
    EXPECT_FLOAT_EQ(Top(0), 1490 - 200 - 20);

    items[1]->SetActive(true);
    items[1]->SetAsFirstSibling();
    ui.scene.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Top(1), 1490);
    // Item 1 takes its 50 + 20 again, so item 2 drops to 1420 and item 0 to 1200.
    EXPECT_FLOAT_EQ(Top(2), 1490 - 50 - 20);
    EXPECT_FLOAT_EQ(Top(0), 1490 - 50 - 20 - 200 - 20);
}

}  // namespace
