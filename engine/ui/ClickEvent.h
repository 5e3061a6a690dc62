#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Signal.h"

namespace engine {

// The listeners of a control's click: a Signal<> that is part of the button's value, so a button
// copied from a template (Instantiate) listens as the template did. A listener that throws is
// logged and the others still run; the listeners present when a click began are the ones it calls.
class ClickEvent {
public:
    ClickEvent() = default;
    ClickEvent(const ClickEvent& other) : signal_(other.signal_.Clone()) {}
    ClickEvent& operator=(const ClickEvent& other);

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { signal_.Clear(); }
    size_t listenerCount() const { return signal_.Count(); }
    void Invoke() const { signal_.Raise(); }

private:
    Signal<> signal_{"onClick"};
};

}  // namespace engine
