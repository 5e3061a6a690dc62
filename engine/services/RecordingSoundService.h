#pragma once
#include <string>
#include <vector>

#include "engine/services/SoundService.h"

namespace engine {

// The sound service of tests: keeps what reached the device, plays nothing.
class RecordingSoundService final : public SoundService {
public:
    struct Effect {
        std::string name;
        float volume;
    };
    // Effects started, in order (those dropped while paused are not here).
    std::vector<Effect> played;
    // The device's calls in order: "pause", "resume", "stop".
    std::vector<std::string> calls;

    std::vector<std::string> Names() const;

protected:
    void Start(std::string_view name, float volume) override { played.push_back({std::string(name), volume}); }
    void Stop() override { calls.emplace_back("stop"); }
    void PauseAll() override { calls.emplace_back("pause"); }
    void ResumeAll() override { calls.emplace_back("resume"); }
};

}  // namespace engine
