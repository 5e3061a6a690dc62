#pragma once
// A back end that hands out scripted events, and a small scene whose journal says which frame
// each pointer call and lifecycle hook arrived in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../engine/SceneServices.h"
#include "engine/core/Scene.h"
#include "engine/render/Backend.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

namespace apptest {

class ScriptedBackend final : public engine::Backend {
public:
    std::vector<engine::InputEvent> pending;   // handed out by the next PollEvents
    int width = 540, height = 960;
    int presents = 0;
    size_t lastCommandCount = 0;

    void PollEvents(std::vector<engine::InputEvent>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Present(const engine::DrawList& list) override {
        ++presents;
        lastCommandCount = list.commands.size();
    }
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "no pixels here";
        return false;
    }
    bool HasWindow() const override { return true; }
};

// Writes "what@frame" lines, frame being the test's frame counter.
class Journal : public engine::ComponentOf<Journal>,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    std::vector<std::string>* lines = nullptr;
    const int64_t* frame = nullptr;

    void OnPointerClick(engine::PointerEventData&) override { Write("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Write("begin"); }
    void OnDrag(engine::PointerEventData&) override { Write("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Write("end"); }
    void OnApplicationFocus(bool focus) override { Write(focus ? "focus:gained" : "focus:lost"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "pause:on" : "pause:off"); }

private:
    void Write(const std::string& what) { lines->push_back(what + "@" + std::to_string(*frame)); }
};

// Canvas/Button: a 200 x 200 unit box whose bottom-left corner is at (100, 100), hit by the pointer.
class AppTestScene {
public:
    AppTestScene() {
        engine::GameObject& canvas = engine::Canvas::Create(scene).gameObject();
        engine::GameObject& button = scene.CreateObject("Button", &canvas);
        auto& t = button.transform();
        t.anchorMin = {0, 0};
        t.anchorMax = {0, 0};
        t.pivot = {0, 0};
        t.anchoredPosition = {100, 100};
        t.sizeDelta = {200, 200};
        button.AddComponent<engine::Image>();
        Journal& j = button.AddComponent<Journal>();
        j.lines = &journal;
        j.frame = &frame;
    }
    AppTestScene(const AppTestScene&) = delete;
    AppTestScene& operator=(const AppTestScene&) = delete;

    // An event at a canvas point, in window pixels of the current camera.
    engine::InputEvent At(engine::InputEvent::Type type, engine::Vector2 canvasPoint) const {
        const engine::Vector3 s = camera.WorldToScreenPoint({canvasPoint.x, canvasPoint.y, 0});
        const engine::Vector2 w = camera.ScreenToWindowPoint({s.x, s.y});
        engine::InputEvent e;
        e.type = type;
        e.x = w.x;
        e.y = w.y;
        return e;
    }

    enginetest::SceneServices services;
    engine::CameraProjection& camera = services.camera;
    engine::Scene& scene = *services.scene;
    std::vector<std::string> journal;
    int64_t frame = 0;
};

}  // namespace apptest
