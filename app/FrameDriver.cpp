/*
 * Joins a backend to a scene. Poll sorts the backend's events: pointer and key input is submitted
 * for the scene's input phase, while focus, pause, window size and quit take effect at once. The
 * scene calls back through the two phases set here, to process that input and to draw. A backend
 * has to be attached before Poll or a drawing Render, as both go through it.
 */
#include "app/FrameDriver.h"

#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SoundService.h"
#include "engine/ui/CameraProjection.h"

namespace app {

FrameDriver::FrameDriver(engine::Scene& scene, bool draw) : scene_(scene), draw_(draw), events_(scene) {
    scene_.inputPhase = [this] { events_.ProcessFrame(); };
    scene_.renderPhase = [this] { Render(); };
}

FrameDriver::FrameDriver(engine::Scene& scene, engine::Backend& backend, bool draw) : FrameDriver(scene, draw) {
    Attach(backend);
}

void FrameDriver::Attach(engine::Backend& backend) {
    backend_ = &backend;
    engine::CameraProjection::main().SetWindowSize(backend_->Width(), backend_->Height());
}

FrameDriver::~FrameDriver() {
    // The phases point at this driver.
    scene_.inputPhase = nullptr;
    scene_.renderPhase = nullptr;
}

void FrameDriver::Poll() {
    // The list is kept between calls, so the last frame's events must go or they would be handled
    // twice.
    polled_.clear();
    backend_->PollEvents(polled_);
    using T = engine::InputEvent::Type;
    for (const engine::InputEvent& e : polled_) {
        switch (e.type) {
            case T::PointerDown:
            case T::PointerMove:
            case T::PointerUp:
            case T::Scroll: events_.Submit(e); break;
            case T::Key: Key(e.key); break;
            case T::FocusLost: SetFocus(false); break;
            case T::FocusGained: SetFocus(true); break;
            case T::PauseOn: SetPause(true); break;
            case T::PauseOff: SetPause(false); break;
            // At once, so that this frame's pointer events and layout already use the new size.
            case T::Resized: engine::CameraProjection::main().SetWindowSize(e.width, e.height); break;
            case T::Quit: quit_ = true; break;
        }
    }
}

void FrameDriver::SetFocus(bool focused) {
    focused_ = focused;
    scene_.SendApplicationFocus(focused);
    engine::SoundService::Current().SetFocused(focused);
    // Saving comes after the scene was told, so values it changes in response are written too;
    // SetPause keeps the same order.
    if (!focused) Save();
}

void FrameDriver::SetPause(bool paused) {
    paused_ = paused;
    scene_.SendApplicationPause(paused);
    engine::SoundService::Current().SetMinimised(paused);
    if (paused) Save();
}

// A save function, when set, replaces the direct write to the store.
void FrameDriver::Save() {
    if (save_) save_();
    else engine::KeyValueStore::Current().Save();
}

void FrameDriver::Key(engine::KeyCode key) {
    // F11 is used up here and never reaches the scene.
    if (key == engine::KeyCode::F11) {
        backend_->ToggleFullscreen();
        return;
    }
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Key;
    e.key = key;
    events_.Submit(e);
}

void FrameDriver::Render() {
    // With drawing off, nothing is built and the frame is not counted as presented.
    if (!draw_) return;
    renderer_.Build(scene_, list_);
    backend_->Present(list_);
    ++presented_;
}

}  // namespace app
