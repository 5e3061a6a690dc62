// Cost of turning the interface into a draw list, and of one pointer hit test, on a floor like
// the game's: a HUD over a scroll view of 30 stage rows of 21 objects each (machine, belt, four
// upgrade buttons with icon, price and level, reload bar, revenue label...), three rows in view.
// Run: build/bench/ui_bench
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace {

using namespace engine;

constexpr int kRows = 30;
// The view is 1500 high and 1500 / 560 is about 2.7, so the third row in view is cut off.
constexpr float kRowHeight = 560;

// Anchors and pivot all sit at the lower-left corner, so x and y are the offset from the parent's
// lower-left corner, with y going up, and w and h are the plain size.
GameObject& Box(Scene& scene, GameObject& parent, const char* name, float x, float y, float w, float h) {
    GameObject& o = scene.CreateObject(name, &parent);
    auto& t = o.transform();
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.anchoredPosition = {x, y};
    t.sizeDelta = {w, h};
    return o;
}

// Callers use the returned component to set the fill, or go through its object to nest children
// under it.
Image& Picture(Scene& scene, GameObject& parent, const char* name, const char* sprite, float x, float y, float w, float h) {
    Image& image = Box(scene, parent, name, x, y, w, h).AddComponent<Image>();
    image.sprite = sprite;
    return image;
}

Text& Label(Scene& scene, GameObject& parent, const char* name, const char* text, float x, float y, float w, float h) {
    Text& label = Box(scene, parent, name, x, y, w, h).AddComponent<Text>();
    label.SetText(text);
    label.fontSize = 36;
    return label;
}

struct Floor {
    CameraProjection camera{540, 960};
    Scene scene;
    GameObject* content = nullptr;

    Floor() {
        // Set before the canvas is created, so that a lookup of the main camera during set-up
        // finds this one.
        CameraProjection::SetMain(&camera);
        GameObject& canvas = Canvas::Create(scene).gameObject();
        GameObject& view = Box(scene, canvas, "Floor", 0, 200, 1080, 1500);
        view.AddComponent<Image>().color = {0.9f, 0.85f, 0.8f, 1};
        auto& scroll = view.AddComponent<ScrollRect>();
        // The content is 30 * 560 = 16800 high; y = 1500 - 16800 = -15300 brings its top edge
        // level with the view's top, so the list starts unscrolled.
        content = &Box(scene, view, "Content", 0, 1500 - kRows * kRowHeight, 1080, kRows * kRowHeight);
        scroll.content = content;
        for (int i = 0; i < kRows; ++i) {
            // Row 0 gets the highest y, 29 * 560 = 16240, and so lies at the top; row 29 lies at
            // 0.
            GameObject& row = Box(scene, *content, "Stage", 0, (kRows - 1 - i) * kRowHeight, 1080, kRowHeight);
            row.AddComponent<Image>().color = {1, 1, 1, 1};
            Picture(scene, row, "Machine", "machine", 40, 200, 300, 320);
            Picture(scene, row, "Belt", "conveyor", 0, 150, 1080, 80);
            for (int b = 0; b < 4; ++b) {
                // The left edges are 20, 285, 550 and 815; the last button ends at 1065, inside
                // the row's 1080.
                Image& button = Picture(scene, row, "Upgrade", "button", 20 + b * 265.0f, 10, 250, 130);
                button.gameObject().AddComponent<Button>();
                Picture(scene, button.gameObject(), "Icon", "icon_speed", 10, 40, 60, 60);
                Label(scene, button.gameObject(), "Cost", "<color=#FFD700>$</color>1.5k", 80, 60, 160, 50);
                Label(scene, button.gameObject(), "Value", "12", 80, 10, 160, 40);
            }
            Image& reload = Picture(scene, row, "Reload", "bar", 380, 460, 300, 30);
            reload.fillMethod = FillMethod::Horizontal;
            reload.SetFillAmount(0.4f);
            Label(scene, row, "Revenue", "+$120", 700, 400, 300, 80);
        }
        Box(scene, canvas, "Hud", 0, 1700, 1080, 220).AddComponent<Image>().color = {0.2f, 0.1f, 0.05f, 1};
        // The Hud box must exist by now under exactly this name, as the result of Find is
        // dereferenced at once.
        Label(scene, *canvas.Find("Hud"), "Money", "$12.5k", 300, 120, 480, 90);
        Label(scene, *canvas.Find("Hud"), "Level", "Level 7", 40, 20, 300, 60);
        scene.Start();
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the camera is
    // still alive and does not dangle between benchmarks, each of which builds its own Floor.
    ~Floor() { CameraProjection::SetMain(nullptr); }
};

size_t CountObjects(const GameObject& o) {
    size_t n = 1;
    for (const auto& c : o.children()) n += CountObjects(*c);
    return n;
}

void BM_BuildDrawList(benchmark::State& state) {
    Floor floor;
    // Scrolled to the middle of the list: rows above and below are culled.
    floor.content->transform().anchoredPosition.y += static_cast<float>(state.range(0)) * kRowHeight;
    // Renderer and list are kept across iterations, so the figure is for repeated builds into the
    // same list, as in a running game.
    UiRenderer renderer;
    DrawList list;
    for (auto _ : state) {
        renderer.Build(floor.scene, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    // Worked out after the timed loop. The rows alone give 30 * 21 = 630 objects, a total to
    // compare the walked count with.
    size_t objects = 0;
    for (const auto& r : floor.scene.Roots()) objects += CountObjects(*r);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["walked"] = static_cast<double>(renderer.visitedObjects());
    state.counters["commands"] = static_cast<double>(renderer.commandCount());
}
// The argument is the number of rows scrolled by: 14 raises the content by 14 * 560 = 7840, which
// puts row 14 where row 0 was.
BENCHMARK(BM_BuildDrawList)->Arg(0)->Arg(14)->Unit(benchmark::kMicrosecond);

// Without the viewport's mask nothing is culled: the cost of walking and emitting everything.
void BM_BuildDrawListUnculled(benchmark::State& state) {
    Floor floor;
    GameObject* view = floor.scene.FindByPath("Canvas/Floor");
    // The mask is found by its type name; if no component matched, nothing would be switched off
    // and the loop below would time the culled build again.
    for (const auto& c : view->components()) {
        if (c->TypeName() == "RectMask") c->SetEnabled(false);
    }
    UiRenderer renderer;
    DrawList list;
    for (auto _ : state) {
        renderer.Build(floor.scene, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["walked"] = static_cast<double>(renderer.visitedObjects());
    state.counters["commands"] = static_cast<double>(renderer.commandCount());
}
BENCHMARK(BM_BuildDrawListUnculled)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Floor floor;
    EventSystem events(floor.scene);
    // Raycast takes a screen point, so the world point is converted once, outside the timing.
    const Vector3 p = floor.camera.WorldToScreenPoint({300, 300, 0});
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({p.x, p.y}));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
