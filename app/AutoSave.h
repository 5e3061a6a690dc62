#pragma once

namespace app {

// The host's periodic flush of the key-value store: the game only changes values in memory, so
// without it a crash would lose everything since the last pause or quit. Counts seconds of play
// and saves the installed store once the interval has passed since the last save and something
// changed.
class AutoSave {
public:
    explicit AutoSave(double intervalSeconds) : interval_(intervalSeconds) {}

    // After each frame, with the seconds it played. Throws what the store's Save throws.
    void Tick(double seconds);
    // The store was just saved another way: the interval starts again.
    void Saved() { sinceSave_ = 0; }

private:
    double interval_;
    double sinceSave_ = 0;
};

}  // namespace app
