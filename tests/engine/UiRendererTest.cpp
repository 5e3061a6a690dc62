/*
 * Lays out small canvases, lets a UiRenderer build them into a DrawList and checks the commands
 * left there: their order, pixel rectangles, colours and clips. A test adds its boxes, starts the
 * scene, builds and then reads the list; CullingTest does the first two in its SetUp and changes
 * the tree between builds. Expected rectangles follow from the half-pixel scale and a window y
 * that runs down from the top, so a box whose top is at canvas y 1800 starts at 960 - 900 = 60.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

// The list outlives a single build, so a test can build twice and compare. Pointers and references
// into its commands hold only until the next build.
class UiRendererTest : public ::testing::Test {
protected:
    UiTestScene ui;
    UiRenderer renderer;
    DrawList list;

    // Collects the commands whose rectangle overlaps the area. The comparisons are strict, so one
    // that merely touches is left out: for an area from y 260 to 760, a rectangle ending at 260
    // does not count.
    std::vector<const DrawCommand*> CommandsIn(const PixelRect& area) const {
        std::vector<const DrawCommand*> out;
        for (const auto& c : list.commands) {
            if (c.rect.x < area.x + area.w && c.rect.x + c.rect.w > area.x && c.rect.y < area.y + area.h &&
                c.rect.y + c.rect.h > area.y) {
                out.push_back(&c);
            }
        }
        return out;
    }
};

// A masked view 1000 high at y 400 holding ten rows of 300, each with a picture and a label.
class CullingTest : public UiRendererTest {
protected:
    GameObject* view = nullptr;
    // Holds the rows and is what a test moves to scroll; the underscore keeps it from hiding the
    // DrawList called list in the base class.
    GameObject* list_ = nullptr;
    std::vector<GameObject*> rows;

    void SetUp() override {
        view = &ui.Box(ui.canvas, "View", 0, 400, 1080, 1000);
        view->AddComponent<RectMask>();
        // Starts at the view's bottom edge, canvas y 400, so row i spans 400 + 300i to 700 + 300i.
        // Row 3 reaches from 1300 to 1600, across the view's top at 1400.
        list_ = &ui.Box(*view, "List", 0, 0, 1080, 3000);
        for (int i = 0; i < 10; ++i) {
            GameObject& row = ui.Panel(*list_, "Row" + std::to_string(i), 0, i * 300.0f, 1080, 300);
            // In row 3 the machine spans 950 to 1150 and the label 920 to 1020 above the view's
            // bottom, so both cross its top at 1000 and the row counts with all three commands.
            GameObject& machine = ui.Panel(row, "Machine", 100, 50, 200, 200);
            machine.GetComponent<Image>()->sprite = "machine";
            ui.Box(row, "Label", 400, 20, 400, 100).AddComponent<Text>().SetText("Row");
            rows.push_back(&row);
        }
        ui.scene.Start();
    }
};

TEST_F(CullingTest, RowsOutsideTheViewportMakeNoCommandsAndAreNotWalked) {
    renderer.Build(ui.scene, list);
    // Rows 0-2 lie inside, row 3 half inside (900-1200 of 1000), rows 4-9 outside: 4 rows of
    // three commands. Walked: canvas, view, list, and four rows with their two children.
    EXPECT_EQ(list.commands.size(), 12u);
    EXPECT_EQ(renderer.visitedObjects(), 3u + 4 * 3);
    // The view's top at canvas y 1400 lies 700 pixels above the window's bottom, so the clip runs
    // from 260 to 760.
    const PixelRect viewPixels{0, 960 - 1400 * 0.5f, 540, 500};
    for (const auto& c : list.commands) {
        EXPECT_TRUE(c.clipped);
        EXPECT_EQ(c.clip, viewPixels);
    }
    // Everything drawn reaches into the view.
    EXPECT_EQ(CommandsIn(viewPixels).size(), list.commands.size());

    // Scrolled by 1500 units, rows 5-8 come into the view and rows 0-3 leave it.
    list_->transform().anchoredPosition.y = -1500;
    renderer.Build(ui.scene, list);
    // Row 4 now spans -300 to 0 in the view and only touches its lower edge; the count of 12 shows
    // that touching is not enough to be drawn.
    EXPECT_EQ(list.commands.size(), 12u);
    EXPECT_EQ(renderer.visitedObjects(), 3u + 4 * 3);
}

TEST_F(CullingTest, NestedMasksIntersect) {
    // An inner mask in row 0 reaching below the view: its children are clipped to both.
    GameObject& inner = ui.Box(*rows[0], "Inner", 500, -200, 300, 400);
    inner.AddComponent<RectMask>();
    ui.Panel(inner, "Tile", 0, 0, 300, 400);
    renderer.Build(ui.scene, list);
    // Inner spans canvas x 500..800 and y 200..600; the view starts at y 400.
    const PixelRect tileRect = ui.camera.WorldToWindowRect({500, 200, 300, 400});
    auto tile = std::find_if(list.commands.begin(), list.commands.end(), [&](const DrawCommand& c) { return c.rect == tileRect; });
    ASSERT_NE(tile, list.commands.end());
    // Only the clip shrinks: the tile's rectangle keeps its full 300 x 400 units, while the clip
    // is the overlap of y 200..600 with the view's 400..1400.
    EXPECT_EQ(tile->clip, ui.camera.WorldToWindowRect({500, 400, 300, 200}));

    // Inside the inner mask but outside the outer one: not drawn.
    GameObject& outer = ui.Box(*view, "Outer", 0, 0, 100, 100);
    outer.AddComponent<RectMask>();
    GameObject& overlapping = ui.Box(outer, "Overlapping", 50, 50, 100, 100);
    overlapping.AddComponent<RectMask>();
    // Covers canvas x 105 to 145 and y 505 to 545: within Overlapping (50..150, 450..550) and the
    // view, but past Outer's edges at 100 and 500. A clip taken from the innermost mask alone
    // would let it through.
    ui.Panel(overlapping, "Hidden", 55, 55, 40, 40);
    const size_t before = list.commands.size();
    renderer.Build(ui.scene, list);
    EXPECT_EQ(list.commands.size(), before);
}

TEST_F(UiRendererTest, ImagesAndTextsBecomeCommandsInHierarchyOrder) {
    ui.canvas.GetComponent<Canvas>()->clearColor = {0.2f, 0.1f, 0, 1};
    GameObject& bg = ui.Panel(ui.canvas, "Background", 0, 0, 1080, 1920);
    bg.GetComponent<Image>()->color = {0, 0, 1, 1};
    GameObject& bar = ui.Panel(ui.canvas, "Bar", 100, 1700, 800, 100);
    Image& barImage = *bar.GetComponent<Image>();
    barImage.sprite = "bar";
    barImage.fillMethod = FillMethod::Horizontal;
    barImage.SetFillAmount(0.25f);
    GameObject& scaled = ui.Box(ui.canvas, "Scaled", 0, 0, 200, 200);
    // With its pivot at the corner the box grows up and to the right, so the label's 100 x 50
    // units cover 200 x 100, which is 100 x 50 pixels.
    scaled.transform().localScale = {2, 2, 1};
    Text& label = ui.Box(scaled, "Label", 0, 0, 100, 50).AddComponent<Text>();
    label.SetText("<color=red>$1</color>k");
    label.fontSize = 40;
    label.alignment = TextAnchor::UpperLeft;
    // Three reasons to draw nothing follow: an inactive object, which takes its child with it, a
    // disabled image, and an alpha of zero.
    GameObject& off = ui.Panel(ui.canvas, "Off", 0, 0, 10, 10);
    off.SetActive(false);
    ui.Panel(off, "UnderOff", 0, 0, 10, 10);
    ui.Panel(ui.canvas, "Disabled", 0, 0, 10, 10).GetComponent<Image>()->SetEnabled(false);
    ui.Panel(ui.canvas, "Invisible", 0, 0, 10, 10).GetComponent<Image>()->color.a = 0;
    GameObject& button = ui.Panel(ui.canvas, "Button", 0, 0, 10, 10);
    button.GetComponent<Image>()->color = {1, 0.5f, 1, 1};
    button.AddComponent<Button>().SetInteractable(false);
    ui.scene.Start();

    renderer.Build(ui.scene, list);
    EXPECT_EQ(list.clearColor, (Color{0.2f, 0.1f, 0, 1}));
    EXPECT_EQ(list.canvas, ui.camera.CanvasPixelRect());
    // Background, bar, label and button, in the order they were created. ASSERT ends the test on a
    // wrong count, since the lines below index the commands.
    ASSERT_EQ(list.commands.size(), 4u);

    const DrawCommand& b = list.commands[0];
    EXPECT_EQ(b.kind, DrawCommand::Kind::Solid);
    EXPECT_EQ(b.rect, (PixelRect{0, 0, 540, 960}));
    EXPECT_EQ(b.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(b.fillAmount, 1.0f);
    EXPECT_FALSE(b.clipped);

    const DrawCommand& p = list.commands[1];
    EXPECT_EQ(p.kind, DrawCommand::Kind::Picture);
    EXPECT_EQ(p.picture, "bar");
    // Equal addresses show that no copy was made, so the command depends on the image's string
    // staying alive and unchanged.
    EXPECT_EQ(p.picture.data(), barImage.sprite.data()) << "a view into the image's own name";
    EXPECT_EQ(p.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(p.fillAmount, 0.25f);
    // The rectangle is the whole bar, 800 units or 400 pixels, though only a quarter is filled;
    // the fill amount travels beside it.
    EXPECT_EQ(p.rect, (PixelRect{50, 960 - 1800 * 0.5f, 400, 50}));

    const DrawCommand& t = list.commands[2];
    EXPECT_EQ(t.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(*t.runs, label.runs()) << "a label that fits is drawn as it is";
    EXPECT_FALSE(t.wrap) << "the label has laid its lines out";
    EXPECT_FLOAT_EQ(t.fontSize, 40 * 0.5f * 2) << "canvas units to pixels, times the object's scale";
    EXPECT_EQ(t.hAlign, HAlign::Left);
    EXPECT_EQ(t.vAlign, VAlign::Top);
    EXPECT_EQ(t.rect, (PixelRect{0, 960 - 100 * 0.5f, 100, 50}));

    const DrawCommand& d = list.commands[3];
    const Color grey = button.GetComponent<Button>()->disabledColor;
    // Tint and image colour multiply channel by channel; the image's green of 0.5 is the only
    // factor here that is not 1.
    EXPECT_EQ(d.color, (Color{grey.r, grey.g * 0.5f, grey.b, grey.a}));

    // The next frame reuses the list's storage.
    const DrawCommand* storage = list.commands.data();
    renderer.Build(ui.scene, list);
    EXPECT_EQ(list.commands.size(), 4u);
    // The same address shows that the second build refilled the vector without moving to a new
    // buffer.
    EXPECT_EQ(list.commands.data(), storage);
}

TEST_F(UiRendererTest, ALetterboxedCanvasLiesCentredInTheWindow) {
    ui.camera.SetWindowSize(1600, 960);
    ui.Panel(ui.canvas, "Full", 0, 0, 1080, 1920);
    ui.scene.Start();
    renderer.Build(ui.scene, list);
    // The height sets the scale, 960 / 1920 = 0.5, so the canvas is 540 wide and leaves (1600 -
    // 540) / 2 = 530 pixels on either side.
    EXPECT_EQ(list.canvas, (PixelRect{530, 0, 540, 960}));
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].rect, list.canvas);
}

}  // namespace
