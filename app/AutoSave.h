#pragma once

#include <functional>

#include "engine/services/SavePolicy.h"

namespace app {

// The host's one way to commit the key-value store during play: the game only changes values in
// memory, so without it a crash would lose everything since the last pause or quit. Commits after
// every factory save (the commit point of both saves) and once the interval of play has passed
// since the last commit while something changed. A commit that fails (a full disk, an I/O error,
// a lock) is logged once, keeps every value in memory and is tried again at the next occasion.
class AutoSave final : public engine::SavePolicy {
public:
    explicit AutoSave(double intervalSeconds) : interval_(intervalSeconds) {}

    // After each frame, with the seconds it played; true when it committed.
    bool Tick(double seconds);
    // Commits now; false (logged) when the store could not be written. The run's save policy: the
    // game's own "save now" comes here too.
    bool Commit() override;
    // Called after every commit that went through (a browser makes its data folder durable then).
    std::function<void()> committed;
    // The store was just saved another way: the interval starts again.
    void Saved() { sinceSave_ = 0; }

private:
    double interval_;
    double sinceSave_ = 0;
    bool failing_ = false;   // the last commit failed: its line is logged already
};

}  // namespace app
