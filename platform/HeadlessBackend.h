#pragma once
#include <string>
#include <vector>

#include "engine/render/Backend.h"

namespace platform {

// No window: the caller steps frames and injects input itself. Tests, the simulator and the
// benchmarks run on it.
class HeadlessBackend final : public engine::Backend {
public:
    explicit HeadlessBackend(int width = 540, int height = 960);

    void PollEvents(std::vector<engine::InputEvent>& out) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Present(const engine::DrawList& list) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool HasWindow() const override { return false; }

private:
    int width_;
    int height_;
};

}  // namespace platform
