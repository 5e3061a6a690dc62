#pragma once
#include <functional>
#include <vector>

namespace engine {

// The listeners of a control's click. A listener that throws is logged and the others still run.
class ClickEvent {
public:
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Calls the listeners present when the call began, in the order they were added.
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
