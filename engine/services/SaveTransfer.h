#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Moving the player's saves out of the game and back in, where the host has a way of its own to
// hand a file over (a page's download and file picker). Optional: a host without one installs
// none, and the game then offers neither. Answers come later, on the main thread: the player
// picks a file when they like, or never.
class SaveTransfer {
public:
    // ok false: nothing changed, and message says why, in words for the player. An import that
    // succeeds restarts the game on the imported saves and may never answer.
    using Done = std::function<void(bool ok, const std::string& message)>;

    virtual ~SaveTransfer() = default;

    // Hands the saves as they are now to the player as one archive.
    virtual void Export(Done done) = 0;
    // Asks the player for an archive, checks it completely and only then puts it in place.
    virtual void Import(Done done) = 0;

    // The installed service, or null when the host has none.
    static SaveTransfer* Current();
    static std::shared_ptr<SaveTransfer> Install(std::shared_ptr<SaveTransfer> transfer);
};

}  // namespace engine
