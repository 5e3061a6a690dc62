/*
 * Stands in for a screen by doing nothing: polling adds no events, presenting drops the draw list,
 * and a screenshot fails with an error text.
 */
#include "platform/HeadlessBackend.h"

namespace platform {

HeadlessBackend::HeadlessBackend(int width, int height) : width_(width), height_(height) {}

void HeadlessBackend::PollEvents(std::vector<engine::InputEvent>&) {}

void HeadlessBackend::Present(const engine::DrawList&) {}

bool HeadlessBackend::SaveScreenshot(const std::string&, std::string& error) {
    error = "screenshots need a window (run without --headless)";
    return false;
}

}  // namespace platform
