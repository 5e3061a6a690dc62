/*
 * Wraps each listener before subscribing it, so an exception it throws is logged here and never
 * reaches the signal.
 */
#include "engine/ui/ClickEvent.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/services/Log.h"

namespace engine {

ClickEvent& ClickEvent::operator=(const ClickEvent& other) {
    // Without this check, self-assignment would clear the listeners before copying them.
    if (this != &other) {
        signal_.Clear();
        signal_.CopyFrom(other.signal_);
    }
    return *this;
}

void ClickEvent::AddListener(std::function<void()> listener) {
    // An empty std::function would throw std::bad_function_call on every click, so it is not
    // subscribed.
    if (!listener) return;
    // The click's own log line names the click, not the signal's handler.
    signal_.Subscribe([listener = std::move(listener)] {
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Error(std::string("onClick: ") + e.what());
        } catch (...) {
            Log::Error("onClick: unknown error");
        }
    });
}

}  // namespace engine
