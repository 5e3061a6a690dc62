/*
 * Checks that the backend without a window has a default and a custom size, accepts draw lists,
 * adds no input events and refuses screenshots.
 */
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HeadlessBackendTest, HasAFixedSizeAndNoWindow) {
    platform::HeadlessBackend portrait;
    EXPECT_EQ(portrait.Width(), 540);
    EXPECT_EQ(portrait.Height(), 960);
    EXPECT_FALSE(portrait.HasWindow());

    platform::HeadlessBackend custom(1080, 1920);
    EXPECT_EQ(custom.Width(), 1080);
    EXPECT_EQ(custom.Height(), 1920);

    engine::DrawList list;
    list.commands.resize(3);
    custom.Present(list);
    std::vector<engine::InputEvent> events(1);
    custom.PollEvents(events);
    EXPECT_EQ(events.size(), 1u);   // appends nothing, keeps what was there
}

TEST(HeadlessBackendTest, ScreenshotsNeedAWindow) {
    platform::HeadlessBackend backend;
    // A frame is presented first, so the refusal below cannot be put down to having nothing to
    // capture. The refusal must also leave no file behind.
    backend.Present(engine::DrawList{});
    const auto path = std::filesystem::temp_directory_path() / "crema-headless-shot.png";
    std::string error;
    EXPECT_FALSE(backend.SaveScreenshot(path.string(), error));
    EXPECT_EQ(error, "screenshots need a window (run without --headless)");
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
