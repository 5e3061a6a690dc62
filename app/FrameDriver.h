#pragma once
#include <functional>
#include <cstdint>
#include <vector>

#include "engine/render/Backend.h"
#include "engine/render/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
class Scene;
}

namespace app {

// The traffic of one frame between the back end and the scene: window events go to the scene's
// focus and pause hooks at once, pointer, scroll and key events to the event system in the scene's input phase,
// and the render phase draws the interface and presents it.
class FrameDriver {
public:
    // With draw false the render phase does nothing: nobody sees a headless frame, and the dump
    // reads the scene, not the pixels.
    FrameDriver(engine::Scene& scene, engine::Backend& backend, bool draw);
    // Without its back end yet: the event system exists from here on, so the scene can start
    // while the window is made; frames need Attach first.
    FrameDriver(engine::Scene& scene, bool draw);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // The back end the frames poll and draw to; the layout takes its size.
    void Attach(engine::Backend& backend);

    // Polls the back end and handles what arrived since the last call.
    void Poll();

    // What the window's focus and minimise events do; losing focus and pausing also save the store
    // and pause all sound (until focus comes back and the window is restored),
    // as the phone's host does.
    void SetFocus(bool focused);
    void SetPause(bool paused);
    // How those save: the store's own Save unless the host gives its commit (which logs a
    // failure and keeps the values for the next save instead of ending the run).
    void SetSave(std::function<void()> save) { save_ = std::move(save); }
    // A key of the window: F11 switches full screen here; the others go to the event system in
    // the next input phase.
    void Key(engine::KeyCode key);

    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    engine::EventSystem& events() { return events_; }
    const engine::DrawList& drawList() const { return list_; }
    int64_t framesPresented() const { return presented_; }

private:
    void Render();
    void Save();

    engine::Scene& scene_;
    engine::Backend* backend_ = nullptr;
    std::function<void()> save_;
    bool draw_;
    engine::EventSystem events_;
    engine::UiRenderer renderer_;
    engine::DrawList list_;
    std::vector<engine::InputEvent> polled_;
    bool quit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    int64_t presented_ = 0;
};

}  // namespace app
