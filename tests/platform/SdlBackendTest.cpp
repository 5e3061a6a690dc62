#include "platform/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "engine/render/StreamingTexture.h"
#include "engine/services/Log.h"
#include "platform/PictureCache.h"
#include "platform/PicturePrefetch.h"
#include "platform/ffmpeg/FfmpegVideoDecoder.h"
#include "platform/ffmpeg/FfmpegVideoWriter.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::FillMethod;
using engine::HAlign;
using engine::InputEvent;
using engine::KeyCode;
using engine::PixelRect;
using engine::StreamingTexture;
using engine::TextRun;
using engine::VAlign;
using platform::SdlBackend;
using platform::TextLayout;

// The size asked for in OptionsFor. Many tests hard-code points and off-window rects for 200 x
// 160, and Image::At does no range check, so a smaller window would make them read outside the
// screenshot.
constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Looks at whether the variables exist, not at what they hold. Naming a driver in SDL_VIDEODRIVER
// is enough, so the tests can run without an X or Wayland server if that driver needs none.
bool DisplayConfigured() {
    return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// SDL unloads the GL driver with the last window; its allocations that live until exit would
// then show up as leaks from an unknown module. Keeping every loaded library mapped lets the
// leak checker name (and skip) them.
void PinLoadedLibraries() {
    // Must run while the window still exists, since it walks the libraries loaded at that moment.
    // A driver already unloaded would not be in the walk and could no longer be pinned.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD makes this a lookup that loads nothing new, and RTLD_NODELETE marks the
            // library that is already there to stay mapped when its last user closes it. The main
            // program is reported with an empty name, so entries without a name are passed over.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; a nonzero result would stop it at the first library.
            return 0;
        },
        nullptr);
}

// The folder must exist, because ofstream does not create it. Binary mode writes the text byte for
// byte, and an existing file is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A decoded screenshot, read pixel by pixel.
class Image {
public:
    // Reads the file into memory at once, so the file may be overwritten while the Image is in
    // use. A file that cannot be read or converted leaves surface_ null, which Loaded reports;
    // check that before calling any other method, as they all go through the surface.
    explicit Image(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        // Whatever layout the file was decoded to, this one has the bytes R, G, B, A in memory
        // order on any machine, which At relies on. The conversion makes a new surface, so the
        // loaded one is freed either way.
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // SDL_FreeSurface accepts null, so a failed load needs no special case. Copying is ruled out
    // because two Images would then free the same surface.
    ~Image() { SDL_FreeSurface(surface_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    // Rows are stepped by pitch, which may be larger than four times the width. With a pitch of
    // 800, At(30, 30) reads from byte 30 * 800 + 30 * 4 = 24120. x and y must lie inside the
    // image.
    SDL_Color At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    // Smallest box around the pixels that pass the test; w == 0 when none do.
    template <class Pred>
    SDL_Rect Bounds(Pred pred) const {
        // Starts with an inside-out box that the first hit replaces. x1 stays -1 when nothing
        // passes, which is how the empty case is told from a hit at column 0. Both ends are
        // inclusive, hence the + 1 below: hits in columns 20 to 69 give a width of 69 - 20 + 1 =
        // 50.
        int x0 = Width(), y0 = Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                if (!pred(At(x, y))) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
        return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Compares each channel by itself and ignores alpha. The tolerance takes in rounding on the way to
// the screen: half of 255 is 127.5, and a driver giving 127 or 128 passes either way.
bool Near(SDL_Color c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

std::string Describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

DrawCommand Solid(PixelRect rect, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Solid;
    c.rect = rect;
    c.color = color;
    return c;
}

// The default tint has to leave the art as it is: PictureWithoutViewBoxStillFillsItsRect draws
// with it and expects pure white, red and blue.
DrawCommand Picture(std::string_view name, PixelRect rect, Color tint = {}) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Picture;
    c.picture = name;
    c.rect = rect;
    c.color = tint;
    return c;
}

// Stores the address of runs, so the vector must live as long as the list is presented and must
// not be a temporary. Tests use this on purpose: they edit runs[0] and present the same list again
// to see what the text cache does.
DrawCommand Label(const std::vector<TextRun>& runs, PixelRect rect, float size, HAlign h = HAlign::Center,
                  VAlign v = VAlign::Middle) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.runs = &runs;
    c.rect = rect;
    c.fontSize = size;
    c.hAlign = h;
    c.vAlign = v;
    return c;
}

// Holds the texture by address too. After its owner lets go, the command must be given another
// texture before the list is presented again.
DrawCommand Streamed(const StreamingTexture& texture, PixelRect rect, Color tint = {}) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Texture;
    c.texture = &texture;
    c.rect = rect;
    c.color = tint;
    return c;
}

// Every pixel of the texture set to one opaque colour.
void Paint(StreamingTexture& texture, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Steps four bytes a texel, so this suits RGBA textures and not the planes of a Yuv420 one.
    // The streaming tests expect one further upload after a Paint of a texture that is drawn
    // again.
    auto pixels = texture.MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
}

// After a skip in SetUp the test body does not run but TearDown still does, so TearDown has to
// cope with every stage SetUp may have reached. videoUp_, dir_ and backend_ record how far it got.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        if (!DisplayConfigured()) GTEST_SKIP() << "no display (set DISPLAY or SDL_VIDEODRIVER)";
        // SDL counts the starts of a subsystem, so this one is matched by a single
        // SDL_QuitSubSystem in TearDown. videoUp_ is set only after success, which keeps a failed
        // start from being undone.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
        videoUp_ = true;
        // The process id and the test name together keep test processes that run side by side out
        // of each other's files. Anything left under the same name by an earlier run is removed
        // before the folders are made.
        dir_ = fs::temp_directory_path() /
               ("crema-sdl-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets");
        // A plain white square: tinting and fills are then exact colours.
        WriteFile(dir_ / "assets" / "square.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                  "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/></svg>");
        // Comes last, when the asset folder and its first picture are in place. Tests that write
        // more pictures do so before the first present that draws them.
        backend_ = std::make_unique<SdlBackend>(OptionsFor(dir_ / "assets"));
    }

    void TearDown() override {
        // The order matters: the libraries are pinned while the driver is loaded, then the window
        // goes, then the video subsystem under it. Resetting backend_ is harmless when a test has
        // already done so or was skipped.
        PinLoadedLibraries();
        backend_.reset();
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // dir_ is still empty if SetUp skipped before choosing a folder, and then there is nothing
        // to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    static SdlBackend::Options OptionsFor(const fs::path& assets) {
        SdlBackend::Options o;
        o.assetDir = assets.string();
        o.width = kWidth;
        o.height = kHeight;
        // Tests here present hundreds or thousands of frames. Held to a 60 Hz display, the 3000 of
        // ChangingLabelsReuseAtlasSpace alone would take 50 seconds.
        o.vsync = false;
        return o;
    }

    // Presents the list and returns the screenshot of it.
    std::unique_ptr<Image> Shoot(const DrawList& list) {
        // Each call overwrites the same shot.png, which works because the returned Image has
        // already decoded its pixels. The checks are EXPECT because the ASSERT macros need a
        // function returning void; callers that read single pixels therefore assert Loaded()
        // themselves before calling At.
        backend_->Present(list);
        const std::string path = (dir_ / "shot.png").string();
        std::string error;
        EXPECT_TRUE(backend_->SaveScreenshot(path, error)) << error;
        auto image = std::make_unique<Image>(path);
        EXPECT_TRUE(image->Loaded()) << IMG_GetError();
        return image;
    }

    static DrawList Black() {
        DrawList list;
        // An opaque black ground makes blending easy to work out: a colour at alpha 0.5 comes out
        // at half its value, so white gives about 128 in each channel.
        list.clearColor = Color{0, 0, 0, 1};
        return list;
    }

    bool videoUp_ = false;
    fs::path dir_;
    std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SdlBackendTest, ScreenshotIsTheLastPresentedFrame) {
    std::vector<TextRun> runs{{"Level 7", Color{1, 1, 1, 1}}};
    DrawList list;
    // In bytes this is 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, the ground colour
    // expected below wherever nothing was drawn.
    list.clearColor = Color{0.2f, 0.4f, 0.6f, 1};
    list.commands.push_back(Solid({10, 10, 40, 40}, Color{1, 0, 0, 1}));
    list.commands.push_back(Picture("square", {60, 10, 40, 40}, Color{0, 1, 0, 1}));
    DrawCommand radial = Picture("square", {110, 10, 40, 40}, Color{1, 1, 0, 1});
    // The sweep starts at the top and runs clockwise, so half of it covers the right side. The
    // square spans x 110 to 150 with its centre at 130: x 140 is yellow and x 120 still shows the
    // ground.
    radial.fill = FillMethod::Radial360;
    radial.fillAmount = 0.5f;
    list.commands.push_back(radial);
    list.commands.push_back(Label(runs, {0, 100, kWidth, 50}, 24));

    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    EXPECT_EQ(shot->Width(), backend_->Width());
    EXPECT_EQ(shot->Height(), backend_->Height());
    EXPECT_EQ(backend_->Width(), kWidth);
    EXPECT_EQ(backend_->Height(), kHeight);
    EXPECT_TRUE(Near(shot->At(1, 1), 51, 102, 153)) << Describe(shot->At(1, 1));
    EXPECT_TRUE(Near(shot->At(30, 30), 255, 0, 0)) << Describe(shot->At(30, 30));
    EXPECT_TRUE(Near(shot->At(80, 30), 0, 255, 0)) << Describe(shot->At(80, 30));
    EXPECT_TRUE(Near(shot->At(140, 30), 255, 255, 0)) << Describe(shot->At(140, 30));   // right half swept
    EXPECT_TRUE(Near(shot->At(120, 30), 51, 102, 153)) << Describe(shot->At(120, 30));  // left half not yet
    // Requires all three channels to be bright, which leaves out the red, green and yellow squares
    // and the ground. What remains is the white label, which must lie in its rect starting at row
    // 100.
    SDL_Rect text = shot->Bounds([](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(text.w, 40);
    EXPECT_GE(text.y, 100);

    // A later frame replaces it.
    DrawList next;
    next.clearColor = Color{0, 0, 0, 1};
    auto later = Shoot(next);
    ASSERT_TRUE(later->Loaded());
    EXPECT_TRUE(Near(later->At(30, 30), 0, 0, 0)) << Describe(later->At(30, 30));
}

TEST_F(SdlBackendTest, ScreenshotErrors) {
    std::string error;
    // Nothing has been presented yet, so there is no frame to save. The call must fail with a
    // message and not write an empty picture.
    EXPECT_FALSE(backend_->SaveScreenshot((dir_ / "early.png").string(), error));
    EXPECT_FALSE(error.empty());

    backend_->Present(Black());
    // Cleared so that the text checked below comes from the second failure. That message has to
    // name the path that could not be written.
    error.clear();
    const std::string unwritable = (dir_ / "no-such-folder" / "shot.png").string();
    EXPECT_FALSE(backend_->SaveScreenshot(unwritable, error));
    EXPECT_NE(error.find(unwritable), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(unwritable));
}

// Points are in the picture's own 0..1 square; the picture sits at (40, 20) size 100 x 100.
struct FillCase {
    const char* name;
    DrawCommand::Kind kind;
    FillMethod fill;
    float amount;
    // Points expected to be green, and in the next field points expected to stay black. y grows
    // downwards, so 0.95 is near the bottom edge.
    std::vector<std::pair<float, float>> filled;
    std::vector<std::pair<float, float>> empty;
};

TEST_F(SdlBackendTest, PartialFillsCutTheImage) {
    // The radial points are chosen by angle, clockwise from the top. An amount of 0.6 sweeps 216
    // degrees: (0.3, 0.9) lies at about 207 and is filled, (0.1, 0.6) at about 256 and is not. At
    // 0.95 the sweep ends at 342 degrees, which leaves (0.45, 0.03), at about 354, in the open
    // sliver. A vertical amount of 0.25 covers y from 0.75 down to 1, so 0.8 is filled and 0.7 is
    // not.
    const std::vector<FillCase> cases = {
        {"simple ignores amount", DrawCommand::Kind::Picture, FillMethod::Simple, 0.3f, {{0.5f, 0.5f}, {0.95f, 0.95f}}, {}},
        {"horizontal from the left", DrawCommand::Kind::Picture, FillMethod::Horizontal, 0.5f,
         {{0.1f, 0.5f}, {0.45f, 0.9f}}, {{0.55f, 0.5f}, {0.9f, 0.1f}}},
        {"vertical from the bottom", DrawCommand::Kind::Picture, FillMethod::Vertical, 0.25f,
         {{0.5f, 0.95f}, {0.1f, 0.8f}}, {{0.5f, 0.7f}, {0.5f, 0.1f}}},
        {"radial quarter is the top right", DrawCommand::Kind::Picture, FillMethod::Radial360, 0.25f,
         {{0.75f, 0.25f}, {0.55f, 0.05f}, {0.95f, 0.45f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
        {"radial past the bottom", DrawCommand::Kind::Picture, FillMethod::Radial360, 0.6f,
         {{0.75f, 0.75f}, {0.3f, 0.9f}, {0.9f, 0.9f}}, {{0.1f, 0.6f}, {0.25f, 0.25f}}},
        {"radial nearly full leaves a sliver", DrawCommand::Kind::Picture, FillMethod::Radial360, 0.95f,
         {{0.25f, 0.25f}, {0.1f, 0.9f}}, {{0.45f, 0.03f}}},
        {"amount above one is clamped to full", DrawCommand::Kind::Picture, FillMethod::Horizontal, 3.0f,
         {{0.05f, 0.5f}, {0.95f, 0.5f}}, {}},
        {"nothing at zero", DrawCommand::Kind::Picture, FillMethod::Radial360, 0.0f, {}, {{0.5f, 0.5f}, {0.75f, 0.25f}}},
        {"negative amount is clamped to zero", DrawCommand::Kind::Picture, FillMethod::Vertical, -1.0f, {}, {{0.5f, 0.95f}}},
        {"solid colours fill too", DrawCommand::Kind::Solid, FillMethod::Horizontal, 0.5f, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
        {"solid radial", DrawCommand::Kind::Solid, FillMethod::Radial360, 0.25f, {{0.75f, 0.25f}}, {{0.25f, 0.25f}}},
    };
    const PixelRect rect{40, 20, 100, 100};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = Black();
        DrawCommand command = c.kind == DrawCommand::Kind::Solid ? Solid(rect, Color{0, 1, 0, 1})
                                                                  : Picture("square", rect, Color{0, 1, 0, 1});
        command.fill = c.fill;
        command.fillAmount = c.amount;
        list.commands.push_back(command);
        auto shot = Shoot(list);
        ASSERT_TRUE(shot->Loaded());
        auto pixel = [&](std::pair<float, float> p) {
            // Maps a point of the unit square to a window pixel: (0.25, 0.75) becomes x 40 + 25 =
            // 65, y 20 + 75 = 95. The points stay clear of the cut itself, where rounding could go
            // either way.
            return shot->At(static_cast<int>(rect.x + p.first * rect.w), static_cast<int>(rect.y + p.second * rect.h));
        };
        for (auto p : c.filled) EXPECT_TRUE(Near(pixel(p), 0, 255, 0)) << p.first << "," << p.second << " " << Describe(pixel(p));
        for (auto p : c.empty) EXPECT_TRUE(Near(pixel(p), 0, 0, 0)) << p.first << "," << p.second << " " << Describe(pixel(p));
    }
}

TEST_F(SdlBackendTest, TintAndAlphaModulateThePicture) {
    DrawList list = Black();
    // The square is pure white, so the result is the tint itself: 0.5 * 255 gives 128 for green.
    // The other two commands use alpha instead and blend with the black ground, once for a picture
    // and once for a plain colour.
    list.commands.push_back(Picture("square", {0, 0, 50, 50}, Color{1, 0.5f, 0, 1}));
    list.commands.push_back(Picture("square", {50, 0, 50, 50}, Color{1, 1, 1, 0.5f}));
    list.commands.push_back(Solid({100, 0, 50, 50}, Color{0, 0, 1, 0.5f}));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    EXPECT_TRUE(Near(shot->At(25, 25), 255, 128, 0)) << Describe(shot->At(25, 25));
    EXPECT_TRUE(Near(shot->At(75, 25), 128, 128, 128)) << Describe(shot->At(75, 25));
    EXPECT_TRUE(Near(shot->At(125, 25), 0, 0, 128)) << Describe(shot->At(125, 25));
}

TEST_F(SdlBackendTest, ClipAndCanvasBoundDrawing) {
    DrawList list = Black();
    // Covers the whole window, so the box of lit pixels is the clip rect and nothing else. An
    // error of one pixel on any side shows up in the exact comparisons.
    DrawCommand clipped = Solid({0, 0, kWidth, kHeight}, Color{1, 1, 1, 1});
    clipped.clipped = true;
    clipped.clip = PixelRect{20, 30, 50, 40};
    list.commands.push_back(clipped);
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    SDL_Rect lit = shot->Bounds([](SDL_Color c) { return c.r > 128; });
    EXPECT_EQ(lit.x, 20);
    EXPECT_EQ(lit.y, 30);
    EXPECT_EQ(lit.w, 50);
    EXPECT_EQ(lit.h, 40);

    // An empty clip hides the command entirely (SDL would read it as "no clipping").
    list.commands[0].clip = PixelRect{20, 30, 0, 40};
    auto none = Shoot(list);
    ASSERT_TRUE(none->Loaded());
    EXPECT_EQ(none->Bounds([](SDL_Color c) { return c.r > 128; }).w, 0);

    // Letterbox bars keep the clear colour.
    DrawList boxed = Black();
    // The canvas takes rows 40 to 119 of the 160. The command covers the full window, so only the
    // canvas can keep the bars above and below it black.
    boxed.canvas = PixelRect{0, 40, kWidth, 80};
    boxed.commands.push_back(Solid({0, 0, kWidth, kHeight}, Color{1, 1, 1, 1}));
    auto bars = Shoot(boxed);
    ASSERT_TRUE(bars->Loaded());
    SDL_Rect canvas = bars->Bounds([](SDL_Color c) { return c.r > 128; });
    EXPECT_EQ(canvas.y, 40);
    EXPECT_EQ(canvas.h, 80);
    EXPECT_EQ(canvas.w, kWidth);
}

TEST_F(SdlBackendTest, MissingPictureIsAPlaceholderLoggedOnce) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    // The capturing sink goes in before the first present, as that is when the warning is due. The
    // previous one is put back ahead of the ASSERT, which would leave the test early and let later
    // tests log into this sink.
    auto previous = engine::Log::SetSink(sink);
    DrawList list = Black();
    list.commands.push_back(Picture("no_such_art", {20, 20, 60, 60}));
    list.commands.push_back(Picture("no_such_art", {100, 20, 40, 40}));
    // With the present inside Shoot the list is drawn twice, and it names the missing picture at
    // two sizes. That makes four draws, yet one warning is expected: the report goes by name, not
    // by size or frame.
    backend_->Present(list);
    auto shot = Shoot(list);
    engine::Log::SetSink(previous);
    ASSERT_TRUE(shot->Loaded());

    std::size_t warnings = 0;
    for (const auto& e : sink->Entries()) {
        if (e.level == engine::LogLevel::Warning && e.line.find("no_such_art") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
    // Magenta marks a missing picture, and it fills in at each command's own rect.
    EXPECT_TRUE(Near(shot->At(30, 45), 255, 0, 255)) << Describe(shot->At(30, 45));
    EXPECT_TRUE(Near(shot->At(110, 45), 255, 0, 255)) << Describe(shot->At(110, 45));
}

TEST_F(SdlBackendTest, PictureWithoutViewBoxStillFillsItsRect) {
    // The document is 10 x 10 with white in its top left quarter. Drawn at 100 x 100 the white
    // ends at 50, so (45, 45) is white and (55, 55) black. Were the drawing's bounds used as the
    // frame, the white would reach both.
    WriteFile(dir_ / "assets" / "tiny.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
              "<rect width=\"5\" height=\"5\" fill=\"#ffffff\"/></svg>");
    // A 4:1 picture drawn into a square: stretched, red fills rows 0 to 49 and blue rows 50 to 99.
    // With its shape kept it would be 25 rows high in the middle, and rows 10 and 90 would both be
    // black.
    WriteFile(dir_ / "assets" / "wide.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 50\" width=\"200\" height=\"50\">"
              "<rect width=\"200\" height=\"25\" fill=\"#ff0000\"/><rect y=\"25\" width=\"200\" height=\"25\" fill=\"#0000ff\"/></svg>");
    DrawList list = Black();
    list.commands.push_back(Picture("tiny", {0, 0, 100, 100}));
    list.commands.push_back(Picture("wide", {100, 0, 100, 100}));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    // The document's own size is the frame, not the drawing's bounds.
    EXPECT_TRUE(Near(shot->At(45, 45), 255, 255, 255)) << Describe(shot->At(45, 45));
    EXPECT_TRUE(Near(shot->At(55, 55), 0, 0, 0)) << Describe(shot->At(55, 55));
    // Stretched to the rect, not letterboxed inside it.
    EXPECT_TRUE(Near(shot->At(150, 10), 255, 0, 0)) << Describe(shot->At(150, 10));
    EXPECT_TRUE(Near(shot->At(150, 90), 0, 0, 255)) << Describe(shot->At(150, 90));
}

// Nearest sampling at a fractional place lands pixel centres on texel edges, and which texel
// won depended on where the picture sat in the atlas: a copy moved by a row or lost its edge
// row to the clear border around it. Drawn at whole pixels, every copy shows every row.
TEST_F(SdlBackendTest, PicturesShowEveryRowWhereverTheyLieInTheAtlas) {
    // Neighbouring stripes have clearly different colours, so a copy moved by a single row fails
    // on its colours and not just at its edges.
    const SDL_Color stripes[] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                 {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}};
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\" width=\"8\" height=\"8\">";
    for (int row = 0; row < 8; ++row) {
        // Six hex digits and the closing zero take seven of the eight bytes.
        char fill[8];
        std::snprintf(fill, sizeof fill, "%02x%02x%02x", stripes[row].r, stripes[row].g, stripes[row].b);
        svg += "<rect y=\"" + std::to_string(row) + "\" width=\"8\" height=\"1\" fill=\"#" + fill + "\"/>";
    }
    svg += "</svg>";
    // Copies under their own names take their own atlas places; the squares between them push
    // the next copy along its shelf or onto a new one.
    struct Copy {
        const char* name;
        PixelRect rect;
        // Squares drawn before the copy in the same frame to take up atlas room. Pictures are
        // cached by size, so two pushers need different sizes to take two places; that is why 500
        // and 501 wide stand side by side.
        std::vector<PixelRect> pushers;
    };
    const std::vector<Copy> copies = {
        {"first", {10.5f, 10.5f, 8, 8}, {}},
        {"next shelf", {30.5f, 10.5f, 8, 8}, {{-300, 150, 500, 9}, {-300, 150, 501, 9}}},
        {"along the shelf", {50.5f, 30.5f, 8, 8}, {{0, 150, 37, 9}}},
        {"quarter pixels", {70.25f, 30.75f, 8, 8}, {{0, 100, 60, 60}, {0, 150, 3, 9}}},
        {"three quarters", {90.75f, 50.25f, 8, 8}, {{0, 150, 129, 9}}},
        {"far down", {110.5f, 130.5f, 8, 8}, {{-300, 0, 490, 200}}},
    };
    DrawList list = Black();
    for (const Copy& copy : copies) {
        WriteFile(dir_ / "assets" / (std::string(copy.name) + ".svg"), svg);
        // Tinted black on a black ground, the pushers use atlas space without leaving a mark on
        // the screenshot.
        for (const PixelRect& pusher : copy.pushers) list.commands.push_back(Picture("square", pusher, Color{0, 0, 0, 1}));
    }
    // Drawn last, over the black pushers.
    for (const Copy& copy : copies) list.commands.push_back(Picture(copy.name, copy.rect));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.name);
        // The expected place is the rect's corner rounded to the nearest pixel, halves upwards:
        // 10.5 becomes 11, 70.25 becomes 70 and 30.75 becomes 31.
        const int x0 = static_cast<int>(std::floor(copy.rect.x + 0.5f));
        const int y0 = static_cast<int>(std::floor(copy.rect.y + 0.5f));
        // Runs one row past each end, as the column list below goes one column past each side.
        // Those outer pixels must be black: a lit one means that the copy was drawn too large or
        // shifted, or that a neighbour in the atlas shows through.
        for (int row = -1; row <= 8; ++row) {
            const bool inside = row >= 0 && row < 8;
            for (int x : {x0 - 1, x0, x0 + 7, x0 + 8}) {
                const bool lit = inside && x >= x0 && x < x0 + 8;
                const SDL_Color want = lit ? stripes[row] : SDL_Color{0, 0, 0, 255};
                const SDL_Color got = shot->At(x, y0 + row);
                EXPECT_TRUE(Near(got, want.r, want.g, want.b)) << "row " << row << " x " << x << " " << Describe(got);
            }
        }
    }
}

// A pulsing button or a cup popping in is drawn at a new pixel size every frame or two; each size
// used to be rasterised and kept in the atlas, several copies of one icon. A picture is kept at
// the largest size it is drawn at and scaled down, with halvings for draws under half that size.
TEST_F(SdlBackendTest, APictureIsRasterisedOnceAtTheLargestSizeItIsDrawn) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> frames;   // the sides of the squares each frame draws
        std::size_t rasters;                      // held after the frames, each played twice
        std::uint64_t rasterised;
    };
    std::vector<float> pulse;   // up from 100 to 112, down to 95 and back to 100, in 0.4 steps
    for (float side = 100; side < 112; side += 0.4f) pulse.push_back(side);
    for (float side = 112; side > 95; side -= 0.4f) pulse.push_back(side);
    for (float side = 95; side < 100; side += 0.4f) pulse.push_back(side);
    std::vector<std::vector<float>> pulsing;
    for (float side : pulse) pulsing.push_back({side});
    const std::vector<Case> cases = {
        // Grows a pixel at a time on its first swell only: no new raster after that.
        {"pulsing", pulsing, 1, 13},
        // The frame's largest draw first: one rasterisation for the three sizes.
        {"three sizes in one frame", {{50, 50.3f, 80}}, 1, 1},
        {"drawn larger later", {{50}, {50, 80}}, 1, 2},
        // Under half the top: the halving, 50 x 50, serves 40 and 30 (nor is 30 a quarter's 25).
        {"much smaller too", {{200, 40, 30}}, 2, 2},
        // Again from small: the halvings (41 and 21) take the first frames.
        {"popping in", {{16}, {30}, {60}, {82}}, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend_ = std::make_unique<SdlBackend>(OptionsFor(dir_ / "assets"));
        for (int round = 0; round < 2; ++round) {
            for (const auto& sides : c.frames) {
                DrawList list = Black();
                for (float side : sides) list.commands.push_back(Picture("square", {0, 0, side, side}));
                backend_->Present(list);
            }
        }
        EXPECT_EQ(backend_->CacheStats().pictures, c.rasters);
        EXPECT_EQ(backend_->CacheStats().rasterised, c.rasterised);
        EXPECT_EQ(backend_->CacheStats().atlasPages, 1u);
    }

    // Drawn smaller than its raster, a picture still covers its rect and nothing around it.
    backend_ = std::make_unique<SdlBackend>(OptionsFor(dir_ / "assets"));
    DrawList list = Black();
    list.commands.push_back(Picture("square", {120, 20, 120, 120}, Color{0, 0, 1, 1}));
    list.commands.push_back(Picture("square", {10.4f, 10.6f, 90, 90}, Color{0, 1, 0, 1}));
    list.commands.push_back(Picture("square", {110, 120, 37, 37}, Color{1, 0, 0, 1}));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    EXPECT_EQ(backend_->CacheStats().pictures, 2u);   // 120 x 120 and its halving for the 37 x 37
    const SDL_Rect green = shot->Bounds([](SDL_Color p) { return p.g > 128; });
    EXPECT_EQ(green.x, 10);
    EXPECT_EQ(green.y, 11);
    EXPECT_EQ(green.w, 90);
    EXPECT_EQ(green.h, 90);
    const SDL_Rect red = shot->Bounds([](SDL_Color p) { return p.r > 128; });
    EXPECT_EQ(red.x, 110);
    EXPECT_EQ(red.y, 120);
    EXPECT_EQ(red.w, 37);
    EXPECT_EQ(red.h, 37);
}

TEST_F(SdlBackendTest, PicturesNoLongerDrawnAreEvictedAndNeverRasterisedOffScreen) {
    DrawList small = Black();
    small.commands.push_back(Picture("square", {0, 0, 50, 50}));
    DrawList big = Black();
    big.commands.push_back(Picture("square", {0, 0, 80, 60}));
    DrawList other = Black();
    other.commands.push_back(Picture("other", {0, 0, 30, 30}));
    WriteFile(dir_ / "assets" / "other.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"/>");
    backend_->Present(big);
    backend_->Present(small);
    EXPECT_EQ(backend_->CacheStats().rasterised, 1u);

    // Off screen: culled, so not even rasterised.
    DrawList away = Black();
    away.commands.push_back(Picture("square", {kWidth + 10.0f, 0, 300, 300}));
    backend_->Present(away);
    EXPECT_EQ(backend_->CacheStats().rasterised, 1u);

    for (std::uint64_t i = 0; i < SdlBackend::kEvictAfterFrames + 70; ++i) backend_->Present(other);
    EXPECT_EQ(backend_->CacheStats().pictures, 1u);   // the square went
    // Drawn again, it learns its size afresh: small, and texel for pixel.
    backend_->Present(small);
    EXPECT_EQ(backend_->CacheStats().rasterised, 3u);
    EXPECT_EQ(backend_->CacheStats().pictures, 2u);
}

TEST_F(SdlBackendTest, PicturesRasterisedAheadAreUploadedAndTheUnusedDropped) {
    // As the game's start does: rasterised while nothing is on screen, taken before the first frame.
    DrawList list = Black();
    list.commands.push_back(Picture("square", {10, 10, 50, 50}, Color{0, 1, 0, 1}));
    list.commands.push_back(Picture("square", {100, 10, 70, 70}, Color{0, 1, 0, 1}));
    std::vector<platform::SvgRasteriser::Request> shown, wanted;
    SdlBackend::ShownPictures(list, kWidth, kHeight, shown);
    platform::PictureCache::RastersFor(shown, wanted);
    ASSERT_EQ(wanted.size(), 1u);   // the 70 x 70 raster serves the 50 x 50 draw too
    wanted.push_back({"square", 35, 35});   // the halving a 30 x 30 draw would take
    platform::PicturePrefetch prefetch((dir_ / "assets").string(), wanted, 2);
    backend_->AdoptPictures(prefetch.Take());
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    EXPECT_TRUE(Near(shot->At(35, 35), 0, 255, 0)) << Describe(shot->At(35, 35));
    EXPECT_TRUE(Near(shot->At(135, 45), 0, 255, 0)) << Describe(shot->At(135, 45));
    EXPECT_EQ(backend_->CacheStats().rasterised, 0u);
    EXPECT_EQ(backend_->CacheStats().pictures, 1u);
    // The 35 x 35 one was not drawn by that frame, so it went with it.
    list.commands.push_back(Picture("square", {10, 100, 30, 30}));
    backend_->Present(list);
    EXPECT_EQ(backend_->CacheStats().rasterised, 1u);
    EXPECT_EQ(backend_->CacheStats().pictures, 2u);
}

TEST_F(SdlBackendTest, LabelsRenderedAheadLookAsRenderedHereAndTheUnusedAreDropped) {
    const std::vector<TextRun> plain{{"$12.5k", Color{1, 1, 1, 1}}};
    // Fading: the label is rendered relative to its most opaque run, the alpha applied on drawing.
    const std::vector<TextRun> fading{{"LEVEL ", Color{1, 1, 0, 0.5f}}, {"3", Color{0, 1, 1, 0.25f}}};
    const std::vector<TextRun> later{{"later", Color{1, 1, 1, 1}}};
    const std::vector<TextRun> clear{{"clear", Color{1, 1, 1, 0}}};
    DrawList list = Black();
    list.commands.push_back(Label(plain, {0, 0, 150, 40}, 20));
    list.commands.push_back(Label(fading, {0, 50, 200, 40}, 24, HAlign::Left));
    const DrawCommand notDrawn = Label(later, {0, 100, 150, 40}, 20);
    const DrawCommand invisible = Label(clear, {0, 150, 150, 40}, 20);
    auto here = Shoot(list);
    ASSERT_EQ(backend_->CacheStats().textsRendered, 2u);

    // As the game's start does: rendered with a font of its own while the window is made.
    auto ahead = platform::TextCache::RenderAhead("", {&list.commands[0], &list.commands[1], &notDrawn, &invisible});
    EXPECT_EQ(ahead.size(), 3u);   // nothing for the invisible one
    backend_.reset();
    backend_ = std::make_unique<SdlBackend>(OptionsFor(dir_ / "assets"));
    backend_->AdoptTexts(std::move(ahead));
    auto adopted = Shoot(list);
    EXPECT_EQ(backend_->CacheStats().textsRendered, 0u);
    ASSERT_EQ(adopted->Width(), here->Width());
    int differing = 0;
    for (int y = 0; y < here->Height(); ++y) {
        for (int x = 0; x < here->Width(); ++x) {
            const SDL_Color a = here->At(x, y), b = adopted->At(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(here->Bounds([](SDL_Color c) { return c.r > 0; }).w, 0);
    // The label that frame did not draw went with it.
    list.commands.push_back(notDrawn);
    backend_->Present(list);
    EXPECT_EQ(backend_->CacheStats().textsRendered, 1u);

    // A font that does not open renders nothing ahead; the window's own font reports it.
    EXPECT_TRUE(platform::TextCache::RenderAhead((dir_ / "missing.ttf").string(), {&list.commands[0]}).empty());
}

// As the game's start does: the window's font is opened on another thread and handed over, so the
// window's thread never loads SDL2_ttf before the first frame. Only a missing file fails before
// the window; a file that is no font draws no labels until a font is handed over.
TEST_F(SdlBackendTest, AFontOpenedElsewhereDrawsAsTheWindowsOwn) {
    const std::vector<TextRun> runs{{"Level 7", Color{1, 1, 1, 1}}};
    DrawList list = Black();
    list.commands.push_back(Label(runs, {0, 0, 150, 40}, 20));
    auto own = Shoot(list);
    auto same = [&](const Image& a, const Image& b) {
        int differing = 0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const SDL_Color p = a.At(x, y), q = b.At(x, y);
                differing += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        }
        return differing == 0;
    };
    ASSERT_GT(own->Bounds([](SDL_Color c) { return c.r > 0; }).w, 0);

    int told = 0;
    SdlBackend::Options options = OptionsFor(dir_ / "assets");
    options.fontElsewhere = true;
    options.onWindow = [&](int, int) { ++told; };
    options.fontPath = (dir_ / "missing.ttf").string();
    backend_.reset();
    EXPECT_THROW(SdlBackend{options}, std::runtime_error);
    EXPECT_EQ(told, 0);

    options.fontPath = "";
    backend_ = std::make_unique<SdlBackend>(options);
    backend_->AdoptFont(TextLayout(""));
    auto handed = Shoot(list);
    EXPECT_TRUE(same(*own, *handed));
    EXPECT_EQ(backend_->CacheStats().fonts, 2u);   // 16 from its start-up check, 20

    // Never handed one, the window opens its font when it first draws a label.
    backend_.reset();
    backend_ = std::make_unique<SdlBackend>(options);
    EXPECT_TRUE(same(*own, *Shoot(list)));

    WriteFile(dir_ / "notafont.ttf", "plain text");
    options.fontPath = (dir_ / "notafont.ttf").string();
    backend_.reset();
    backend_ = std::make_unique<SdlBackend>(options);
    auto unlabelled = Shoot(list);
    EXPECT_EQ(unlabelled->Bounds([](SDL_Color c) { return c.r > 0; }).w, 0);
    backend_->AdoptFont(TextLayout(""));
    EXPECT_TRUE(same(*own, *Shoot(list)));
}

TEST(SdlShownPicturesTest, OnlyWhatShowsAtTheSizeItIsDrawn) {
    DrawList list;
    list.canvas = PixelRect{0, 0, 100, 200};
    DrawCommand clippedAway = Picture("clipped", {10, 10, 20, 20});
    clippedAway.clipped = true;
    clippedAway.clip = PixelRect{50, 50, 10, 10};
    DrawCommand clippedIn = Picture("partly", {40, 40, 30.4f, 29.6f});
    clippedIn.clipped = true;
    clippedIn.clip = PixelRect{50, 50, 10, 10};
    const std::vector<TextRun> runs{{"text", Color{}}};
    list.commands = {
        Picture("shown", {10, 10, 20, 20}),
        Picture("outside the canvas", {100, 0, 20, 20}),
        Picture("clear", {10, 10, 20, 20}, Color{1, 1, 1, 0}),
        clippedAway,
        clippedIn,
        Label(runs, {0, 0, 50, 20}, 12),
        Picture("huge", {0, 0, 9000, 10}),
        Picture("shown", {50, 50, 20, 20}),
    };
    std::vector<platform::SvgRasteriser::Request> shown;
    SdlBackend::ShownPictures(list, 300, 300, shown);
    ASSERT_EQ(shown.size(), 4u);
    const std::tuple<std::string_view, int, int> expected[] = {
        {"shown", 20, 20}, {"partly", 30, 30}, {"huge", platform::TextureAtlas::kMaxTextureSide, 10}, {"shown", 20, 20}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(std::tie(shown[i].name, shown[i].w, shown[i].h), expected[i]) << i;
    }

    // Labels likewise, by the rect they are laid out in.
    DrawCommand labelClippedAway = Label(runs, {10, 10, 20, 20}, 12);
    labelClippedAway.clipped = true;
    labelClippedAway.clip = PixelRect{50, 50, 10, 10};
    list.commands.push_back(labelClippedAway);
    list.commands.push_back(Label(runs, {0, 210, 50, 20}, 12));   // under the canvas
    std::vector<const DrawCommand*> texts;
    SdlBackend::ShownTexts(list, 300, 300, texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], &list.commands[5]);
}

TEST_F(SdlBackendTest, TextIsCachedUntilItChanges) {
    std::vector<TextRun> runs{{"$12.5k", Color{1, 1, 1, 1}}};
    DrawList list = Black();
    list.commands.push_back(Label(runs, {0, 0, 150, 40}, 20));
    list.commands.push_back(Label(runs, {0, 50, 150, 40}, 20));   // same label elsewhere: shared
    backend_->Present(list);
    backend_->Present(list);
    // Two labels over two frames cost one rendering: they have the same runs, size and width, and
    // their position does not matter.
    EXPECT_EQ(backend_->CacheStats().textsRendered, 1u);

    // Fading keeps the texture and dims the drawing.
    runs[0].color.a = 0.5f;
    auto faded = Shoot(list);
    ASSERT_TRUE(faded->Loaded());
    EXPECT_EQ(backend_->CacheStats().textsRendered, 1u);
    int brightest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) brightest = std::max<int>(brightest, faded->At(x, y).g);
    }
    // The brightest pixel stands for the solid inside of a stroke: white at half alpha over black
    // is about 128. Edge pixels are dimmer, so an average would say nothing.
    EXPECT_NEAR(brightest, 128, 8);
    runs[0].color.a = 0.0f;
    EXPECT_EQ(Shoot(list)->Bounds([](SDL_Color c) { return c.g > 0; }).w, 0);

    // Unlike alpha, the colour itself is part of the rendered text, so changing it costs a new
    // rendering. Both labels point at the same runs and share the result, so the count goes up by
    // one.
    runs[0].color = Color{1, 0, 0, 1};
    backend_->Present(list);
    EXPECT_EQ(backend_->CacheStats().textsRendered, 2u);

    list.commands[1].rect.w = 120;   // a new wrap width is a new layout
    backend_->Present(list);
    EXPECT_EQ(backend_->CacheStats().textsRendered, 3u);

    list.commands[1].fontSize = 30;
    backend_->Present(list);
    EXPECT_EQ(backend_->CacheStats().textsRendered, 4u);
    EXPECT_EQ(backend_->CacheStats().fonts, 3u);   // 16 opened at start, 20, 30
}

// A money counter changes every frame: old labels must give their atlas room back.
// A label on a pulsing button is drawn at a new font size every few frames; each size used to be
// rendered and kept. Sizes within a step share the largest one's texture, drawn scaled down.
TEST_F(SdlBackendTest, ALabelDrawnAtNearbySizesKeepsOneTexture) {
    const std::vector<TextRun> runs{{"$12.5k", Color{1, 1, 1, 1}}};
    auto label = [&](float size) {
        DrawCommand command = Label(runs, {0, 0, 200, 60}, size);
        command.wrap = false;   // as a label fitted to its button is
        return command;
    };
    auto shoot = [&](float size) {
        DrawList list = Black();
        list.commands.push_back(label(size));
        return Shoot(list);
    };
    auto lit = [](const Image& image) { return image.Bounds([](SDL_Color c) { return c.r > 100; }); };
    const SDL_Rect at20 = lit(*shoot(20));
    for (float size = 20; size <= 22.4f; size += 0.2f) {
        DrawList list = Black();
        list.commands.push_back(label(size));
        backend_->Present(list);
    }
    EXPECT_EQ(backend_->CacheStats().texts, 1u);
    EXPECT_EQ(backend_->CacheStats().textsRendered, 3u);   // 20, 21 and 22 on the way up
    // Back at 20, drawn from the 22-pixel texture: about the size it had (hinting widens small
    // sizes a little), where it had it.
    const SDL_Rect scaled = lit(*shoot(20));
    EXPECT_EQ(backend_->CacheStats().textsRendered, 3u);
    EXPECT_NEAR(scaled.w, at20.w, at20.w / 20 + 1);
    EXPECT_NEAR(scaled.h, at20.h, at20.h / 20 + 1);
    EXPECT_NEAR(scaled.x + scaled.w / 2, at20.x + at20.w / 2, 1);
    EXPECT_NEAR(scaled.y + scaled.h / 2, at20.y + at20.h / 2, 1);
    // Twice the size is another step: a texture of its own. A wrapped label keeps one a size.
    const SDL_Rect at40 = lit(*shoot(40));
    EXPECT_EQ(backend_->CacheStats().texts, 2u);
    EXPECT_GT(at40.w, at20.w * 3 / 2);
    DrawList wrapped = Black();
    wrapped.commands.push_back(Label(runs, {0, 0, 200, 60}, 21));
    backend_->Present(wrapped);
    EXPECT_EQ(backend_->CacheStats().texts, 3u);
}

// A money counter changes every frame: old labels must give their atlas room back.
TEST_F(SdlBackendTest, ChangingLabelsReuseAtlasSpace) {
    std::vector<TextRun> runs{{"", Color{1, 1, 1, 1}}};
    DrawList list = Black();
    list.commands.push_back(Label(runs, {0, 0, kWidth, 60}, 20));   // ~170 fit a page; 3000 would need 18
    for (int frame = 0; frame < 3000; ++frame) {
        // Each frame has a different text, from $1000000 to $1410863. The digit count stays the
        // same, so the labels are of similar width and the page estimate above holds.
        runs[0].text = "$" + std::to_string(1000000 + frame * 137);
        backend_->Present(list);
    }
    const auto stats = backend_->CacheStats();
    EXPECT_EQ(stats.textsRendered, 3000u);
    // Bounds how many stale labels may be held at once: those younger than the eviction limit,
    // with 64 frames of allowance for removal.
    EXPECT_LE(stats.texts, SdlBackend::kEvictAfterFrames + 64);
    EXPECT_LE(stats.atlasPages, 3u);   // the labels still shown, never the 3000
    EXPECT_EQ(stats.ownTextures, 0u);
}

// Pages are never given back, so a page made for labels long gone (a counter's old values, a
// floor scrolled past) stayed for the rest of the game. A full page first drops what neither this
// frame nor the last one drew.
TEST_F(SdlBackendTest, AFullAtlasDropsWhatIsNoLongerShownBeforeGrowing) {
    std::vector<TextRun> counter{{"", Color{1, 1, 1, 1}}};
    const std::vector<TextRun> steady{{"LEVEL 12", Color{1, 1, 1, 1}}};
    DrawList list = Black();
    list.commands.push_back(Picture("square", {0, 100, 40, 40}));
    list.commands.push_back(Label(counter, {0, 0, kWidth, 60}, 20));   // ~170 fit a page
    list.commands.push_back(Label(steady, {0, 60, kWidth, 40}, 20));
    for (int frame = 0; frame < 1000; ++frame) {
        counter[0].text = "$" + std::to_string(1000000 + frame * 137);
        backend_->Present(list);
    }
    const auto stats = backend_->CacheStats();
    EXPECT_EQ(stats.atlasPages, 1u);
    EXPECT_EQ(stats.textsRendered, 1001u);   // what stays on screen is never dropped
    EXPECT_EQ(stats.rasterised, 1u);
    EXPECT_LT(stats.texts, 300u);
}

// Scrolling a floor brings new labels and pictures of every size each few frames; dropping what
// went off screen left the shelves full of short holes, and the first wide image that came after
// (the advert banner) made a second page, kept for good. The live images are packed afresh into
// the page instead, and still show.
TEST_F(SdlBackendTest, ScrollingKeepsOneAtlasPage) {
    constexpr int kRows = 24;   // rows on screen, each a label and a square
    constexpr int kStep = 3;    // rows scrolled in every 4 frames
    const float sizes[] = {13, 19, 29, 16, 24, 40, 34};
    const float squares[] = {30, 44, 60, 90, 24, 70, 110};
    std::vector<std::vector<TextRun>> runs(static_cast<std::size_t>(kRows));
    auto screen = [&](int frame) {
        const int first = frame / 4 * kStep;
        DrawList list = Black();
        for (int i = 0; i < kRows; ++i) {
            const int row = first + i;
            runs[static_cast<std::size_t>(i)] = {{"$" + std::to_string(1000 + row * 7919 % 90000) + "." + std::to_string(row % 97) + "m",
                                                  Color{1, 1, 1, 1}}};
            list.commands.push_back(Label(runs[static_cast<std::size_t>(i)], {0, static_cast<float>(i * 12 % 150), kWidth, 20},
                                          sizes[row % 7], HAlign::Left, VAlign::Top));
        }
        for (int i = 0; i < kRows; ++i) {
            const int row = first + i;
            const float side = squares[row % 7];
            list.commands.push_back(Picture("square", {static_cast<float>(i * 15 % 180), 0, side, side + static_cast<float>(row % 5)},
                                            Color{0, 0, 1, 1}));
        }
        // Now and then a banner as wide as the screen, of another height each time.
        if (frame % 40 == 39) {
            list.commands.push_back(Picture("square", {-150, 90, 440, 30.0f + static_cast<float>(frame / 40 % 5 * 14)}, Color{1, 0, 0, 1}));
        }
        return list;
    };
    int frame = 0;
    for (; frame < 400; ++frame) {
        backend_->Present(screen(frame));
        if (backend_->CacheStats().atlasPages > 1) break;
    }
    EXPECT_EQ(backend_->CacheStats().atlasPages, 1u) << "at frame " << frame;
    auto shot = Shoot(screen(39));
    ASSERT_TRUE(shot->Loaded());
    const auto stats = backend_->CacheStats();
    EXPECT_EQ(stats.atlasPages, 1u);
    EXPECT_EQ(stats.ownTextures, 0u);
    EXPECT_TRUE(Near(shot->At(100, 110), 255, 0, 0)) << Describe(shot->At(100, 110));
    // The squares looked up before the banner was placed still show where they moved.
    EXPECT_TRUE(Near(shot->At(5, 5), 0, 0, 255)) << Describe(shot->At(5, 5));
}

TEST_F(SdlBackendTest, PicturesTooBigForTheAtlasGetTheirOwnTexture) {
    DrawList list = Black();
    // Covers x and y from -300 to 400 and so the whole window. The small red square drawn after it
    // comes from the same art at another size, which checks that drawing order holds when a
    // picture with its own texture is followed by a smaller one.
    list.commands.push_back(Picture("square", {-300, -300, 700, 700}, Color{0, 0, 1, 1}));
    list.commands.push_back(Picture("square", {10, 10, 20, 20}, Color{1, 0, 0, 1}));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    EXPECT_EQ(backend_->CacheStats().ownTextures, 1u);
    EXPECT_TRUE(Near(shot->At(100, 100), 0, 0, 255)) << Describe(shot->At(100, 100));
    EXPECT_TRUE(Near(shot->At(20, 20), 255, 0, 0)) << Describe(shot->At(20, 20));
    // Both sizes go unused here, so the small picture must be gone too, not just the large
    // texture.
    for (std::uint64_t i = 0; i < SdlBackend::kEvictAfterFrames + 70; ++i) backend_->Present(Black());
    EXPECT_EQ(backend_->CacheStats().ownTextures, 0u);
    EXPECT_EQ(backend_->CacheStats().pictures, 0u);
}

TEST_F(SdlBackendTest, PicturesOfTheirOwnKeepTheirColours) {
    // Too wide for the atlas: uploaded straight from SDL_image's surface, whose byte order
    // differs from the atlas pages'.
    WriteFile(dir_ / "assets" / "halves.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 1\" width=\"2\" height=\"1\">"
              "<rect width=\"1\" height=\"1\" fill=\"#ff0000\"/><rect x=\"1\" width=\"1\" height=\"1\" fill=\"#00a0ff\"/></svg>");
    // The picture runs from x -250 to 350, so its halves meet at x 50: x 20 is red and x 120 is
    // the blue. With red and blue swapped those points would read (0, 0, 255) and (255, 160, 0).
    DrawList list = Black();
    list.commands.push_back(Picture("halves", {-250, 10, 600, 60}));
    list.commands.push_back(Picture("halves", {-250, 90, 600, 60}, Color{1, 1, 1, 0.5f}));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    // The faded copy has the same size, so it shares the texture; the tint is applied when
    // drawing.
    EXPECT_EQ(backend_->CacheStats().ownTextures, 1u);
    EXPECT_TRUE(Near(shot->At(20, 40), 255, 0, 0)) << Describe(shot->At(20, 40));
    EXPECT_TRUE(Near(shot->At(120, 40), 0, 160, 255)) << Describe(shot->At(120, 40));
    // Still blended: half of it over black.
    EXPECT_TRUE(Near(shot->At(20, 120), 128, 0, 0)) << Describe(shot->At(20, 120));
    EXPECT_TRUE(Near(shot->At(120, 120), 0, 80, 128)) << Describe(shot->At(120, 120));
}

// A big picture of solid blocks (a checkered floor) is kept at one texel a block; drawn, whole or
// cut by a fill, it shows the pixels it shows at full size.
TEST_F(SdlBackendTest, APictureOfSolidBlocksDrawsAsAtFullSizeFromATexelABlock) {
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 12 4\" width=\"12\" height=\"4\">";
    auto cell = [](int x, int y, int w, const char* fill) {
        return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
               "\" height=\"1\" fill=\"" + fill + "\"/>";
    };
    std::string checker, stairs;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) checker += cell(x, y, 1, (x + y) % 2 ? "#c03020" : "#2040d0");
        // Each row splits somewhere else, so no two rows agree on where colours change.
        stairs += cell(0, y, 2 * y + 1, "#30a050") + cell(2 * y + 1, y, 11 - 2 * y, "#e0c040");
    }
    // The same with a dot off screen: no longer blocks, so kept pixel for pixel.
    const std::string dot = "<circle cx=\"11.41\" cy=\"3.5\" r=\"0.3\" fill=\"#ffffff\"/>";
    // The low stairs under a name of their own: drawn at two sizes, a picture is rasterised at the larger.
    for (const auto& [name, body] : {std::pair{"checker", checker}, std::pair{"stairs", stairs}, std::pair{"low_stairs", stairs}}) {
        WriteFile(dir_ / "assets" / (std::string(name) + ".svg"), head + body + "</svg>");
        WriteFile(dir_ / "assets" / (std::string(name) + "_dotted.svg"), head + body + dot + "</svg>");
    }
    struct Fill {
        const char* name;
        FillMethod method;
        float amount;
    };
    const Fill fills[] = {{"whole", FillMethod::Simple, 1},
                          {"horizontal", FillMethod::Horizontal, 0.37f},
                          {"vertical", FillMethod::Vertical, 0.61f},
                          {"radial", FillMethod::Radial360, 0.6f}};
    // 50-pixel blocks, or blocks a pixel tall; the dot lies right of the window.
    const std::pair<const char*, PixelRect> drawn[] = {
        {"checker", {-100.5f, -20, 600, 200}}, {"stairs", {-100.5f, -20, 600, 200}}, {"low_stairs", {-100.5f, 70, 600, 4}}};
    for (const auto& [name, rect] : drawn) {
        for (const Fill& fill : fills) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(rect.h) + ", " + fill.name);
            auto shoot = [&](const std::string& picture) {
                DrawList list = Black();
                DrawCommand command = Picture(picture, rect);
                command.fill = fill.method;
                command.fillAmount = fill.amount;
                list.commands.push_back(command);
                return Shoot(list);
            };
            auto blocks = shoot(name);
            auto full = shoot(std::string(name) + "_dotted");
            ASSERT_TRUE(blocks->Loaded() && full->Loaded());
            int differ = 0, lit = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const SDL_Color a = blocks->At(x, y), b = full->At(x, y);
                    differ += a.r != b.r || a.g != b.g || a.b != b.b;
                    lit += a.r + a.g + a.b > 0;
                }
            }
            EXPECT_EQ(differ, 0);
            EXPECT_GT(lit, 0);
        }
    }
    // The three as 12 x 4 texels, the dotted ones at full size.
    EXPECT_EQ(backend_->CacheStats().ownTextures, 6u);
    EXPECT_EQ(backend_->CacheStats().ownTextureBytes, 3u * (12 * 4 * 4) + 2u * (600 * 200 * 4) + 600u * 4 * 4);
}

TEST_F(SdlBackendTest, StreamingTextureIsCopiedOnlyWhenItsPixelsChange) {
    // Two texels, red then blue, stretched over 100 x 50.
    auto texture = StreamingTexture::Create(2, 1);
    auto pixels = texture->MutablePixels();
    const std::uint8_t redBlue[] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::copy(std::begin(redBlue), std::end(redBlue), pixels.begin());
    DrawList list = Black();
    list.commands.push_back(Streamed(*texture, {10, 10, 100, 50}));
    list.commands.push_back(Streamed(*texture, {120, 10, 60, 50}, Color{1, 1, 1, 0.5f}));   // same texture, faded
    DrawCommand half = Streamed(*texture, {10, 80, 100, 50});
    half.fill = FillMethod::Horizontal;
    // A quarter of 100 pixels ends the drawing at x 35. So (20, 105) is red, and (60, 105) is
    // black where the uncut texture would be blue.
    half.fillAmount = 0.25f;
    list.commands.push_back(half);

    auto first = Shoot(list);
    ASSERT_TRUE(first->Loaded());
    EXPECT_TRUE(Near(first->At(20, 35), 255, 0, 0)) << Describe(first->At(20, 35));
    EXPECT_TRUE(Near(first->At(100, 35), 0, 0, 255)) << Describe(first->At(100, 35));
    EXPECT_TRUE(Near(first->At(125, 35), 128, 0, 0)) << Describe(first->At(125, 35));
    EXPECT_TRUE(Near(first->At(20, 105), 255, 0, 0)) << Describe(first->At(20, 105));
    EXPECT_TRUE(Near(first->At(60, 105), 0, 0, 0)) << "past the fill " << Describe(first->At(60, 105));
    EXPECT_EQ(backend_->CacheStats().streamingTextures, 1u);
    EXPECT_EQ(backend_->CacheStats().streamingUploads, 1u) << "drawn three times, copied once";

    backend_->Present(list);
    EXPECT_EQ(backend_->CacheStats().streamingUploads, 1u) << "no new pixels, no copy";

    Paint(*texture, 0, 255, 0);
    auto second = Shoot(list);
    ASSERT_TRUE(second->Loaded());
    // The new pixels are copied once at the next present, although three commands draw the
    // texture.
    EXPECT_EQ(backend_->CacheStats().streamingUploads, 2u);
    EXPECT_TRUE(Near(second->At(20, 35), 0, 255, 0)) << Describe(second->At(20, 35));
    EXPECT_TRUE(Near(second->At(100, 35), 0, 255, 0)) << Describe(second->At(100, 35));

    // Pixels written after the present are not in the screenshot of it.
    Paint(*texture, 255, 255, 0);
    // Saves without presenting first, so the picture must still be the green frame, and the upload
    // count below must not have moved.
    std::string error;
    const std::string path = (dir_ / "shown.png").string();
    ASSERT_TRUE(backend_->SaveScreenshot(path, error)) << error;
    Image shown(path);
    ASSERT_TRUE(shown.Loaded());
    EXPECT_TRUE(Near(shown.At(20, 35), 0, 255, 0)) << Describe(shown.At(20, 35));
    EXPECT_EQ(backend_->CacheStats().streamingUploads, 2u);
}

TEST_F(SdlBackendTest, StreamingTexturesLiveAndDieWithTheirOwners) {
    auto red = StreamingTexture::Create(4, 4);
    Paint(*red, 255, 0, 0);
    DrawList list = Black();
    list.commands.push_back(Streamed(*red, {0, 0, 50, 50}));
    backend_->Present(list);
    backend_->Present(Black());   // undrawn: its entry stays, and only the test holds it
    red.reset();

    // Same size and version as the dead one, maybe at its address: it shows its own frame.
    auto green = StreamingTexture::Create(4, 4);
    Paint(*green, 0, 255, 0);
    // The command still held the address of the destroyed texture, so it is replaced before the
    // list is presented again.
    list.commands[0].texture = green.get();
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    EXPECT_TRUE(Near(shot->At(25, 25), 0, 255, 0)) << Describe(shot->At(25, 25));
    // One entry means that the dead texture's was dropped. The second upload shows that the new
    // texture was not taken for the old one, even if it has the same address, size and version.
    EXPECT_EQ(backend_->CacheStats().streamingTextures, 1u);
    EXPECT_EQ(backend_->CacheStats().streamingUploads, 2u);

    // Not drawn but alive: kept for a while. Gone once its owner lets go.
    backend_->Present(Black());
    EXPECT_EQ(backend_->CacheStats().streamingTextures, 1u);
    green.reset();
    backend_->Present(Black());
    EXPECT_EQ(backend_->CacheStats().streamingTextures, 0u);

    // Alive but undrawn for long enough: dropped as well.
    auto idle = StreamingTexture::Create(4, 4);
    list.commands[0].texture = idle.get();
    backend_->Present(list);
    // The <= gives one frame more than the limit. The owner still holds the texture throughout, so
    // this entry goes because of its age.
    for (std::uint64_t i = 0; i <= SdlBackend::kEvictAfterFrames; ++i) backend_->Present(Black());
    EXPECT_EQ(backend_->CacheStats().streamingTextures, 0u);
}

TEST_F(SdlBackendTest, AVideoFrameDrawnFromItsYuvPlanesHasTheColoursOfTheRgbaPath) {
    // Eight flat 16 x 16 blocks of strong colours, so a wrong matrix, range or swapped chroma
    // plane shows at every block's centre.
    constexpr int kW = 64, kH = 32;
    // Laid out as two rows of four, indexed by (y / 16) * 4 + x / 16. Pixel (40, 20), for example,
    // belongs to block 4 + 2 = 6.
    const SDL_Color blocks[8] = {{220, 40, 40, 255},  {40, 200, 60, 255},   {50, 60, 210, 255},  {230, 210, 50, 255},
                                 {60, 200, 210, 255}, {200, 60, 190, 255}, {235, 235, 235, 255}, {75, 46, 34, 255}};
    const std::string clip = (dir_ / "blocks.mp4").string();
    {
        std::string error;
        auto writer = platform::FfmpegVideoWriter::Create(clip, kW, kH, 12, error);
        ASSERT_TRUE(writer) << error;
        std::vector<std::uint8_t> rgba(kW * kH * 4);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const SDL_Color c = blocks[(y / 16) * 4 + x / 16];
                std::uint8_t* p = rgba.data() + (y * kW + x) * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(writer->Write(rgba));
        // The clip must be finished before the decoders below open it; the braces also end the
        // writer's life here.
        ASSERT_TRUE(writer->Finish());
    }
    // Opens the clip afresh for each format, so both textures hold the same first frame. The
    // checks are EXPECT because the lambda returns a value, and video is tested before NextFrame
    // so that a failed open is reported and not dereferenced.
    auto decoded = [&](StreamingTexture::Format format) {
        std::string error;
        auto video = platform::FfmpegVideoDecoder::Open(clip, error, format);
        EXPECT_TRUE(video) << error;
        auto texture = StreamingTexture::Create(kW, kH, format);
        EXPECT_TRUE(video && video->NextFrame(texture->MutablePixels()));
        return texture;
    };
    auto rgba = decoded(StreamingTexture::Format::Rgba);
    auto yuv = decoded(StreamingTexture::Format::Yuv420);

    for (const char* driver : {"", "software"}) {
        SCOPED_TRACE(*driver ? driver : "default driver");
        // The fixture's backend is closed before the next one opens. The decoded textures belong
        // to the test and outlive it, and as each new backend counts from zero, 2 uploads are
        // expected on both passes.
        backend_.reset();
        SdlBackend::Options options = OptionsFor(dir_ / "assets");
        options.renderDriver = driver;
        backend_ = std::make_unique<SdlBackend>(options);
        DrawList list = Black();
        list.commands.push_back(Streamed(*rgba, {0, 0, kW, kH}));
        list.commands.push_back(Streamed(*yuv, {0, 40, kW, kH}));
        list.commands.push_back(Streamed(*yuv, {0, 80, kW, kH}, Color{1, 1, 1, 0.5f}));   // faded over black
        DrawCommand half = Streamed(*yuv, {100, 0, kW, kH});
        half.fill = FillMethod::Horizontal;
        half.fillAmount = 0.5f;
        list.commands.push_back(half);
        auto shot = Shoot(list);
        ASSERT_TRUE(shot->Loaded());
        EXPECT_EQ(backend_->CacheStats().streamingUploads, 2u) << "each texture copied once, however often drawn";
        for (int i = 0; i < 8; ++i) {
            // The centre of the block, as far as possible from the edges where neighbouring
            // colours mix. Block 5, for example, is read at (24, 24).
            const int x = (i % 4) * 16 + 8, y = (i / 4) * 16 + 8;
            const SDL_Color want = shot->At(x, y);
            const SDL_Color got = shot->At(x, 40 + y);
            const SDL_Color faded = shot->At(x, 80 + y);
            // Two different tolerances: 16 against the source colours, since encoding the clip
            // shifts them, but 6 between the two drawing paths, which start from the same decoded
            // frame. Comparing YUV with RGBA as drawn keeps the codec's error out of it.
            EXPECT_TRUE(Near(want, blocks[i].r, blocks[i].g, blocks[i].b, 16)) << "block " << i << Describe(want);
            EXPECT_TRUE(Near(got, want.r, want.g, want.b, 6)) << "block " << i << Describe(got) << " vs " << Describe(want);
            EXPECT_TRUE(Near(faded, want.r / 2, want.g / 2, want.b / 2, 6)) << "block " << i << Describe(faded);
        }
        // Half of 64 pixels ends the fill at x 132: x 108 is inside the first block and x 140 is
        // past the cut.
        EXPECT_TRUE(Near(shot->At(108, 8), blocks[0].r, blocks[0].g, blocks[0].b, 16)) << Describe(shot->At(108, 8));
        EXPECT_TRUE(Near(shot->At(100 + 40, 8), 0, 0, 0)) << "past the fill " << Describe(shot->At(140, 8));
    }
}

// Leaves out the dim pixels at the edges of glyphs, so boxes made with it surround the solid
// strokes and may be a little smaller than the text.
bool White(SDL_Color c) { return c.r > 150 && c.g > 150 && c.b > 150; }

TEST_F(SdlBackendTest, TextWrapsAndHonoursNewlines) {
    std::vector<TextRun> oneLine{{"AB CD", Color{1, 1, 1, 1}}};
    std::vector<TextRun> twoLines{{"AB\nCD", Color{1, 1, 1, 1}}};
    std::vector<TextRun> wrapped{{"coffee beans roast slowly", Color{1, 1, 1, 1}}};

    DrawList list = Black();
    list.commands.push_back(Label(oneLine, {0, 0, kWidth, kHeight}, 20));
    // The height of one line at size 20, against which the other layouts are measured.
    SDL_Rect single = Shoot(list)->Bounds(White);

    list.commands[0] = Label(twoLines, {0, 0, kWidth, kHeight}, 20);
    SDL_Rect split = Shoot(list)->Bounds(White);
    EXPECT_GT(split.h, single.h * 18 / 10);
    EXPECT_LT(split.w, single.w * 8 / 10);

    list.commands[0] = Label(wrapped, {40, 0, 100, kHeight}, 20);
    SDL_Rect narrow = Shoot(list)->Bounds(White);
    EXPECT_LE(narrow.w, 100);
    EXPECT_GE(narrow.x, 40);
    EXPECT_GT(narrow.h, single.h * 25 / 10);   // at least three lines

    // Without a width nothing wraps.
    list.commands[0] = Label(wrapped, {10, 0, 0, kHeight}, 12, HAlign::Left);
    SDL_Rect unwrapped = Shoot(list)->Bounds(White);
    // A rect width of 0 turns wrapping off. At size 12 the long text must be lower than one line
    // at size 20, which it could not be if it had been broken into several.
    EXPECT_LT(unwrapped.h, single.h);
    EXPECT_GT(unwrapped.w, 100);
}

struct AlignCase {
    HAlign h;
    VAlign v;
};

TEST_F(SdlBackendTest, TextIsAlignedInsideItsRect) {
    std::vector<TextRun> runs{{"Level 7", Color{1, 1, 1, 1}}};
    const PixelRect rect{20, 20, 160, 120};
    const AlignCase cases[] = {
        {HAlign::Left, VAlign::Top}, {HAlign::Center, VAlign::Middle}, {HAlign::Right, VAlign::Bottom},
        {HAlign::Left, VAlign::Bottom}, {HAlign::Right, VAlign::Top},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "h" << static_cast<int>(c.h) << " v" << static_cast<int>(c.v));
        DrawList list = Black();
        list.commands.push_back(Label(runs, rect, 20, c.h, c.v));
        SDL_Rect box = Shoot(list)->Bounds(White);
        ASSERT_GT(box.w, 0);
        // The box holds the glyphs' pixels, not the line they sit in. Top and bottom get the wider
        // tolerance of 8 because a line keeps room for accents and descenders; at the sides there
        // is just a small gap next to a letter.
        switch (c.h) {
        case HAlign::Left: EXPECT_NEAR(box.x, rect.x, 4); break;
        case HAlign::Center: EXPECT_NEAR(box.x + box.w / 2.0, rect.x + rect.w / 2, 3); break;
        case HAlign::Right: EXPECT_NEAR(box.x + box.w, rect.x + rect.w, 4); break;
        }
        switch (c.v) {
        case VAlign::Top: EXPECT_NEAR(box.y, rect.y, 8); break;
        case VAlign::Middle: EXPECT_NEAR(box.y + box.h / 2.0, rect.y + rect.h / 2, 4); break;
        case VAlign::Bottom: EXPECT_NEAR(box.y + box.h, rect.y + rect.h, 8); break;
        }
    }
}

TEST_F(SdlBackendTest, RunsAreLaidOutOneAfterAnother) {
    std::vector<TextRun> runs{{"Red ", Color{1, 0, 0, 1}}, {"Green", Color{0, 1, 0, 1}}};
    DrawList list = Black();
    list.commands.push_back(Label(runs, {0, 0, kWidth, kHeight}, 24));
    auto shot = Shoot(list);
    ASSERT_TRUE(shot->Loaded());
    SDL_Rect red = shot->Bounds([](SDL_Color c) { return c.r > 150 && c.g < 60; });
    SDL_Rect green = shot->Bounds([](SDL_Color c) { return c.g > 150 && c.r < 60; });
    ASSERT_GT(red.w, 0);
    ASSERT_GT(green.w, 0);
    // The space at the end of "Red " belongs to the first run and leaves a gap, so the boxes must
    // not even touch. Neither word has a letter that goes below the baseline, so their lower edges
    // can be compared next.
    EXPECT_LT(red.x + red.w, green.x);
    EXPECT_NEAR(red.y + red.h, green.y + green.h, 2);   // one baseline
}

TEST_F(SdlBackendTest, WindowAndPointerEventsBecomeInputEvents) {
    std::vector<InputEvent> drained;
    // Emptied first, or events from opening the window would mix with the ones pushed below.
    backend_->PollEvents(drained);   // whatever the window system sent at creation

    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    // mouse names the device. SDL sends mouse events of its own for touches, marked
    // SDL_TOUCH_MOUSEID, and taking those as well as the finger events would count a touch twice.
    auto button = [](Uint32 type, Uint8 which, int x, int y, Uint32 mouse = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        e.button.which = mouse;
        return e;
    };
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    // SDL gives finger positions as fractions of the window, so (0.5, 0.25) must arrive as (100,
    // 40) in this 200 x 160 one.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 21));              // not the finger
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 22, SDL_TOUCH_MOUSEID));  // a touch's copy
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    push(motion);
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41));
    push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    push(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));   // a second finger is ignored
    push(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    push(finger(SDL_FINGERUP, 7, 1.0f, 0.5f));
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(window(SDL_WINDOWEVENT_RESTORED));   // from maximised: no pause change
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    // This restore follows a minimise, so it ends the pause. The earlier one did not, and the
    // count of PauseOff below must therefore be exactly 1.
    push(window(SDL_WINDOWEVENT_RESTORED));
    push(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    std::vector<InputEvent> got;
    backend_->PollEvents(got);

    using T = InputEvent::Type;
    struct Expected {
        T type;
        float x, y;
    };
    const std::vector<Expected> pointer = {
        {T::PointerDown, 10, 20}, {T::PointerMove, 30, 40}, {T::PointerUp, 31, 41},
        {T::PointerDown, kWidth * 0.5f, kHeight * 0.25f}, {T::PointerMove, kWidth * 0.5f, kHeight * 0.5f},
        {T::PointerUp, kWidth * 1.0f, kHeight * 0.5f},
    };
    std::vector<InputEvent> gotPointer;
    std::vector<T> gotOther;
    for (const InputEvent& e : got) {
        if (e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp) {
            gotPointer.push_back(e);
        } else {
            gotOther.push_back(e.type);
        }
    }
    // An ASSERT, as the loop below indexes both vectors. The size also shows that the right
    // button, the touch's mouse copy and the second finger produced nothing.
    ASSERT_EQ(gotPointer.size(), pointer.size());
    for (std::size_t i = 0; i < pointer.size(); ++i) {
        EXPECT_EQ(gotPointer[i].type, pointer[i].type) << i;
        EXPECT_FLOAT_EQ(gotPointer[i].x, pointer[i].x) << i;
        EXPECT_FLOAT_EQ(gotPointer[i].y, pointer[i].y) << i;
    }
    // The window system may add focus events of its own; ours must come through in order.
    const std::vector<T> other = {T::FocusLost, T::FocusGained, T::PauseOn, T::PauseOff, T::Resized, T::Quit};
    // Looks for the expected types as a subsequence: matched moves on when the next one turns up
    // and anything in between is passed over. An extra FocusLost ahead of PauseOn does no harm,
    // but a missing or misplaced event leaves matched below 6.
    std::size_t matched = 0;
    for (T t : gotOther) {
        if (matched < other.size() && t == other[matched]) ++matched;
    }
    EXPECT_EQ(matched, other.size());
    EXPECT_EQ(std::count(gotOther.begin(), gotOther.end(), T::PauseOff), 1);
    for (const InputEvent& e : got) {
        if (e.type != T::Resized) continue;
        EXPECT_EQ(e.width, backend_->Width());
        EXPECT_EQ(e.height, backend_->Height());
    }
}

TEST_F(SdlBackendTest, StartupErrorsAreClear) {
    backend_.reset();
    // The host starts its scene once told the window's size: a start that fails before the
    // window exists tells nothing, one whose renderer fails has told it once.
    int told = 0, toldWidth = 0, toldHeight = 0;
    auto withTelling = [&](SdlBackend::Options o) {
        o.onWindow = [&](int w, int h) {
            ++told;
            toldWidth = w;
            toldHeight = h;
        };
        return o;
    };
    auto options = withTelling(OptionsFor(dir_ / "assets"));
    options.fontPath = (dir_ / "missing.ttf").string();
    try {
        SdlBackend broken(options);
        FAIL() << "a missing font must stop the start";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.ttf"), std::string::npos) << e.what();
    }

    WriteFile(dir_ / "notafont.ttf", "plain text");
    options.fontPath = (dir_ / "notafont.ttf").string();
    EXPECT_THROW(SdlBackend{options}, std::runtime_error);
    EXPECT_EQ(told, 0);

    options = withTelling(OptionsFor(dir_ / "assets"));
    options.renderDriver = "no-such-driver";
    EXPECT_THROW(SdlBackend{options}, std::runtime_error);
    EXPECT_EQ(told, 1);

    // The software renderer can be asked for by name.
    told = 0;
    options.renderDriver = "software";
    SdlBackend software(options);
    EXPECT_EQ(software.RenderDriverName(), "software");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldWidth, software.Width());
    EXPECT_EQ(toldHeight, software.Height());
}

TEST_F(SdlBackendTest, WheelAndKeysBecomeInputEvents) {
    std::vector<InputEvent> drained;
    backend_->PollEvents(drained);
    auto wheel = [](float y, Uint32 direction, Uint32 mouse = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The whole-number field drops the fraction, 0.25 becoming 0, so that step can be seen
        // only through preciseY.
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        e.wheel.which = mouse;
        SDL_PushEvent(&e);
    };
    auto key = [](SDL_Keycode sym, Uint8 repeat = 0) {
        // repeat marks a key that is held down. The expected lists below let it through for paging
        // but not for Escape or F11, where a held key would act again and again.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    wheel(1, SDL_MOUSEWHEEL_NORMAL);
    wheel(0.25f, SDL_MOUSEWHEEL_NORMAL);                   // a touchpad's fraction
    wheel(2, SDL_MOUSEWHEEL_FLIPPED);                      // "natural" scrolling
    wheel(0, SDL_MOUSEWHEEL_NORMAL);                       // sideways only
    wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);   // a touch's copy
    key(SDLK_PAGEDOWN);
    key(SDLK_PAGEDOWN, 1);   // held: pages on
    key(SDLK_a);             // no meaning here
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, 1);     // held: acts once
    key(SDLK_AC_BACK);       // a phone's back key
    key(SDLK_F11);
    key(SDLK_F11, 1);
    key(SDLK_HOME);
    key(SDLK_END);
    key(SDLK_PAGEUP);

    std::vector<InputEvent> got;
    backend_->PollEvents(got);
    std::vector<float> notches;
    std::vector<KeyCode> keys;
    for (const InputEvent& e : got) {
        if (e.type == InputEvent::Type::Scroll) notches.push_back(e.scrollY);
        if (e.type == InputEvent::Type::Key) keys.push_back(e.key);
    }
    // The flipped step of 2 arrives as -2. The wheel event with no vertical part and the touch's
    // copy give no Scroll at all.
    EXPECT_EQ(notches, (std::vector<float>{1, 0.25f, -2}));
    // Eight of the eleven presses come through: the letter and the held Escape and F11 are
    // dropped. The second Escape is the phone's back key, which shares its meaning.
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::PageDown, KeyCode::PageDown, KeyCode::Escape, KeyCode::Escape,
                                          KeyCode::F11, KeyCode::Home, KeyCode::End, KeyCode::PageUp}));
}

}  // namespace
