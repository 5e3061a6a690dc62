#pragma once
// A small canvas for the UI tests: a 540 x 960 window (half a pixel per canvas unit), boxes
// placed by their bottom-left corner relative to their parent's, and pointer input in canvas units.
#include <memory>
#include <string>

#include "SceneServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace uitest {

class UiTestScene {
public:
    UiTestScene() : canvas(engine::Canvas::Create(scene).gameObject()), events(scene) {}

    // A child box at (x, y) from the parent's bottom-left corner, w x h canvas units.
    engine::GameObject& Box(engine::GameObject& parent, std::string name, float x, float y, float w, float h) {
        engine::GameObject& o = scene.CreateObject(std::move(name), &parent);
        auto& t = o.transform();
        t.anchorMin = {0, 0};
        t.anchorMax = {0, 0};
        t.pivot = {0, 0};
        t.anchoredPosition = {x, y};
        t.sizeDelta = {w, h};
        return o;
    }
    // A box with an Image, so the pointer can hit it.
    engine::GameObject& Panel(engine::GameObject& parent, std::string name, float x, float y, float w, float h) {
        engine::GameObject& o = Box(parent, std::move(name), x, y, w, h);
        o.AddComponent<engine::Image>();
        return o;
    }

    engine::InputEvent At(engine::InputEvent::Type type, engine::Vector2 canvasPoint) const {
        engine::Vector3 s = camera.WorldToScreenPoint({canvasPoint.x, canvasPoint.y, 0});
        engine::Vector2 w = camera.ScreenToWindowPoint({s.x, s.y});
        engine::InputEvent e;
        e.type = type;
        e.x = w.x;
        e.y = w.y;
        return e;
    }
    void Down(engine::Vector2 p) { events.Dispatch(At(engine::InputEvent::Type::PointerDown, p)); }
    void Move(engine::Vector2 p) { events.Dispatch(At(engine::InputEvent::Type::PointerMove, p)); }
    void Up(engine::Vector2 p) { events.Dispatch(At(engine::InputEvent::Type::PointerUp, p)); }
    void Key(engine::KeyCode key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Key;
        e.key = key;
        events.Dispatch(e);
    }

    bool Logged(engine::LogLevel level, const std::string& part) const { return services.Logged(level, part); }

    enginetest::SceneServices services;
    engine::CameraProjection& camera = services.camera;
    engine::Scene& scene = *services.scene;
    engine::GameObject& canvas;
    engine::EventSystem events;
    std::shared_ptr<engine::CapturingLogSink>& log = services.log;
};

}  // namespace uitest
