#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Backend;
class Scene;
}  // namespace engine

namespace app {

// The desktop game and the headless runner: installs the services, picks a back end, builds the
// scene and runs the frame loop. Returns the process exit code (0 ok, 1 runtime failure).
class App {
public:
    explicit App(Options options);
    ~App();
    int Run();

private:
    int Setup();
    int Loop();
    void Quit();
    std::unique_ptr<engine::Backend> MakeBackend();

    Options options_;
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace app
