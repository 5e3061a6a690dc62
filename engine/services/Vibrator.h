#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// The phone's vibrator. A desktop has none: this one logs "vibrate N ms" and does nothing else.
// Tests install their own to see the calls.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int64_t milliseconds);
    // The system's own short buzz, no length given.
    virtual void Vibrate();

    static Vibrator& Current();
    static std::shared_ptr<Vibrator> Install(std::shared_ptr<Vibrator> vibrator);
};

}  // namespace engine
