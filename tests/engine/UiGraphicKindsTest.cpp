/*
 * Checks that a graphic defined outside the engine can be drawn, hit and dumped through its own
 * overrides, and that a RawImage shows a StreamingTexture, whose byte layout and version counter
 * have tests of their own. The fixture builds a scene, starts it and lets the renderer fill one
 * DrawList, which the tests read back. Each Build replaces the list's contents, so a reference
 * into it is good for one Build. Hit tests ask the event system directly and need no Build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/render/StreamingTexture.h"
#include "engine/ui/DrawTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDumpFields.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SceneDump.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using uitest::UiTestScene;

namespace {

// A kind of graphic the engine has never heard of: two commands (a ring and its dot), hit only
// while it says so, and a dump field of its own.
class Ring : public ComponentOf<Ring, Graphic>, public IDumpFields {
public:
    bool catchesPointer = true;
    float thickness = 10;

    bool IsRaycastTarget() const override { return catchesPointer; }
    // Neither rectangle nor clip is set here, yet the test finds both filled in on the two
    // commands, so they come from the target. The outer command is complete before the second Add,
    // so nothing relies on the first reference surviving it.
    void AppendDrawCommands(DrawTarget& target) const override {
        DrawCommand& outer = target.Add();
        outer.picture = "ring";
        outer.kind = DrawCommand::Kind::Picture;
        DrawCommand& dot = target.Add();
        dot.color = {1, 0, 0, 1};
        dot.fontSize = target.ToPixels(thickness);   // any size field will do to see the scale
    }
    void AddDumpFields(nlohmann::json& entry) const override { entry["ring"] = thickness; }
};

class GraphicKindsTest : public ::testing::Test {
protected:
    UiTestScene ui;
    UiRenderer renderer;
    DrawList list;

    // Takes canvas units and goes through the camera, because Raycast expects screen pixels: at
    // half a pixel per unit, {200, 200} becomes {100, 100}. The result is null where nothing
    // catches the pointer.
    GameObject* HitAt(Vector2 canvas) const {
        const Vector3 s = ui.camera.WorldToScreenPoint({canvas.x, canvas.y, 0});
        return ui.events.Raycast({s.x, s.y});
    }
};

TEST_F(GraphicKindsTest, ANewKindDrawsIsHitAndDumpsWithoutEngineChanges) {
    // Covers the whole canvas, so a pointer that the ring lets through lands here.
    GameObject& back = ui.Panel(ui.canvas, "Back", 0, 0, 1080, 1920);
    GameObject& view = ui.Box(ui.canvas, "View", 0, 0, 600, 600);
    view.AddComponent<RectMask>();
    GameObject& holder = ui.Box(view, "Holder", 100, 100, 400, 400);
    holder.transform().localScale = {2, 2, 1};
    Ring& ring = ui.Box(holder, "Ring", 0, 0, 100, 100).AddComponent<Ring>();
    ui.scene.Start();

    renderer.Build(ui.scene, list);
    ASSERT_EQ(list.commands.size(), 3u);   // the back panel, then both of the ring's
    const DrawCommand& outer = list.commands[1];
    const DrawCommand& dot = list.commands[2];
    EXPECT_EQ(outer.kind, DrawCommand::Kind::Picture);
    EXPECT_EQ(outer.picture, "ring");
    // Half a pixel per canvas unit; the holder doubles the ring to 200 units, 100..300 up.
    EXPECT_EQ(outer.rect, (PixelRect{50, 960 - 300 * 0.5f, 100, 100}));
    EXPECT_EQ(dot.rect, outer.rect);
    EXPECT_TRUE(outer.clipped && dot.clipped);
    // The mask is 600 units square from the canvas's origin, so the clip is 300 pixels square at
    // window y 660. The ring lies wholly inside it and carries the clip all the same.
    EXPECT_EQ(outer.clip, (PixelRect{0, 960 - 300, 300, 300}));
    // ToPixels covers both scales: 10 units at half a pixel each, doubled by the holder, make 10
    // pixels.
    EXPECT_FLOAT_EQ(dot.fontSize, 10 * 0.5f * 2);
    EXPECT_FALSE(list.commands[0].clipped);

    EXPECT_EQ(HitAt({200, 200}), &ring.gameObject());
    // The flag is asked for at each raycast, so a change works at once, without a new Build.
    ring.catchesPointer = false;
    EXPECT_EQ(HitAt({200, 200}), &back);
    ring.catchesPointer = true;
    ring.SetEnabled(false);
    EXPECT_EQ(HitAt({200, 200}), &back) << "a disabled graphic neither draws nor is hit";
    // This refills the list, so outer and dot must not be read from here on.
    renderer.Build(ui.scene, list);
    EXPECT_EQ(list.commands.size(), 1u);

    const nlohmann::json dump = SceneDump::ToJson(ui.scene);
    bool found = false;
    for (const auto& o : dump["objects"]) {
        if (o["path"] != "Canvas/View/Holder/Ring") continue;
        found = true;
        // The ring is still disabled at this point, and its field and component name are dumped
        // nevertheless.
        EXPECT_EQ(o["ring"], 10);
        EXPECT_EQ(o["components"], nlohmann::json::array({"Ring"}));
    }
    EXPECT_TRUE(found);
}

TEST_F(GraphicKindsTest, RawImageDrawsItsStreamingTextureTinted) {
    GameObject& screen = ui.Box(ui.canvas, "Video", 0, 0, 1080, 608);
    RawImage& raw = screen.AddComponent<RawImage>();
    ui.scene.Start();

    renderer.Build(ui.scene, list);
    EXPECT_TRUE(list.commands.empty()) << "nothing before the first texture";
    EXPECT_EQ(HitAt({500, 300}), &screen) << "still catches the pointer, like a blank picture";

    // Setting the texture after Start is enough, because the next Build looks at it afresh.
    raw.texture = StreamingTexture::Create(16, 9);
    raw.color = {1, 1, 1, 0.5f};
    renderer.Build(ui.scene, list);
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& c = list.commands[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Texture);
    // The command holds a plain pointer to the component's texture, so the texture has to stay
    // alive while the list is in use.
    EXPECT_EQ(c.texture, raw.texture.get());
    EXPECT_EQ(c.color, (Color{1, 1, 1, 0.5f}));
    // The size is the object's, 1080 x 608 units halved, and not the texture's 16 x 9. The top
    // edge lies at 960 - 304 = 656.
    EXPECT_EQ(c.rect, (PixelRect{0, 960 - 304, 540, 304}));

    raw.color.a = 0;
    renderer.Build(ui.scene, list);
    EXPECT_TRUE(list.commands.empty());
    raw.raycastTarget = false;
    // No other graphic lies behind the screen, so the ray ends in null.
    EXPECT_EQ(HitAt({500, 300}), nullptr);
}

TEST(StreamingTextureTest, SizesOutsideTheLimitsAreRefused) {
    const int big = StreamingTexture::kMaxSide;
    // Each pair breaks a limit on one side and keeps the other side valid, so a missing check on
    // either side would show.
    const std::vector<std::pair<int, int>> bad = {{0, 10}, {10, 0}, {-1, 5}, {big + 1, 1}, {1, big + 1}};
    for (auto [w, h] : bad) EXPECT_THROW(StreamingTexture::Create(w, h), std::invalid_argument) << w << " x " << h;
    auto edge = StreamingTexture::Create(big, 1);
    EXPECT_EQ(edge->pixels().size(), static_cast<size_t>(big) * 4);
}

TEST(StreamingTextureTest, EveryWriteMovesTheVersion) {
    auto texture = StreamingTexture::Create(3, 2);
    EXPECT_EQ(texture->version(), 0u);
    // Three pixels of four bytes make a row of 12, and two rows make 24.
    EXPECT_EQ(texture->pitch(), 12u);
    ASSERT_EQ(texture->pixels().size(), 24u);
    for (auto byte : texture->pixels()) EXPECT_EQ(byte, 0) << "starts transparent black";

    // One call for writable pixels counts as one write. Byte 4 is the first channel of the second
    // pixel.
    texture->MutablePixels()[4] = 200;
    EXPECT_EQ(texture->version(), 1u);
    EXPECT_EQ(texture->pixels()[4], 200);

    // A decoder's frame with padded rows: 16 bytes apart, 12 of them pixels.
    std::vector<std::uint8_t> frame(16 + 12);
    // Each byte holds its own index, so a copied byte tells where it came from: the texture's byte
    // 12 reads 16 and its last, byte 23, reads 27. The last row needs no padding after it, which
    // makes 28 bytes enough and 27 too few.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i);
    texture->CopyFrom(frame, 16);
    EXPECT_EQ(texture->version(), 2u);
    EXPECT_EQ(texture->pixels()[11], 11);
    EXPECT_EQ(texture->pixels()[12], 16) << "the second row starts after the padding";
    EXPECT_EQ(texture->pixels()[23], 27);

    // Too short a frame, or rows narrower than the texture: refused, nothing changed.
    EXPECT_THROW(texture->CopyFrom(std::span(frame).first(27), 16), std::invalid_argument);
    EXPECT_THROW(texture->CopyFrom(frame, 8), std::invalid_argument);
    EXPECT_EQ(texture->version(), 2u);
    EXPECT_EQ(texture->pixels()[12], 16);
}

TEST(StreamingTextureTest, Yuv420HoldsThreePlanesStartingBlack) {
    struct Case {
        int w, h;
        std::size_t chromaPitch;
        int chromaRows;
    };
    // Odd sides round the chroma planes up, as decoders do.
    for (const Case c : {Case{640, 360, 320, 180}, Case{5, 3, 3, 2}, Case{1, 1, 1, 1}}) {
        auto texture = StreamingTexture::Create(c.w, c.h, StreamingTexture::Format::Yuv420);
        const auto& p = texture->planes();
        // For 5 x 3, luma takes 15 bytes and each chroma plane 3 x 2 = 6, so the planes start at
        // 0, 15 and 21 and the whole is 27 bytes.
        const std::size_t luma = static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h);
        const std::size_t chroma = c.chromaPitch * static_cast<std::size_t>(c.chromaRows);
        EXPECT_EQ(p[0].offset, 0u);
        EXPECT_EQ(p[0].pitch, static_cast<std::size_t>(c.w));
        EXPECT_EQ(p[0].rows, c.h);
        EXPECT_EQ(p[1].offset, luma) << c.w << " x " << c.h;
        EXPECT_EQ(p[2].offset, luma + chroma) << c.w << " x " << c.h;
        EXPECT_EQ(p[1].pitch, c.chromaPitch);
        EXPECT_EQ(p[2].rows, c.chromaRows);
        ASSERT_EQ(texture->pixels().size(), luma + 2 * chroma) << c.w << " x " << c.h;
        // Black, not the green that zero chroma would be.
        EXPECT_EQ(texture->pixels()[luma - 1], 16);
        // The index luma is one past the first plane, so this is the first chroma byte; back() is
        // the last byte of the third plane.
        EXPECT_EQ(texture->pixels()[luma], 128);
        EXPECT_EQ(texture->pixels().back(), 128);
    }
    auto yuv = StreamingTexture::Create(4, 2, StreamingTexture::Format::Yuv420);
    // 32 bytes at a pitch of 16 would exactly fit a 4 x 2 RGBA frame, so the texture's format is
    // the one reason left to refuse it.
    std::vector<std::uint8_t> frame(32);
    EXPECT_THROW(yuv->CopyFrom(frame, 16), std::invalid_argument) << "CopyFrom is for RGBA frames";
    EXPECT_EQ(yuv->version(), 0u);
}

}  // namespace
