#include "engine/ui/ClickEvent.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/services/Log.h"

namespace engine {

void ClickEvent::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void ClickEvent::Invoke() const {
    // A listener may add or remove listeners (or destroy the button): run over a copy.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Error(std::string("onClick: ") + e.what());
        } catch (...) {
            Log::Error("onClick: unknown error");
        }
    }
}

}  // namespace engine
