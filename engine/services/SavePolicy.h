#pragma once
#include <memory>

namespace engine {

// When the key-value store's changes reach the disk: the one policy of a run, owned by its host.
// The game asks at the moments it knows matter (a factory save, a setting, a watched advert's
// count: the phone's "save now"); the host's policy commits at once, logs a failure once and
// keeps every value for the next try, so a full disk never throws into the game. Without a host
// policy the store's own Save runs, and its failure throws.
class SavePolicy {
public:
    virtual ~SavePolicy() = default;
    // Commits the store now; false when it could not.
    virtual bool Commit();

    // Engine services: the installed policy (the store's own Save unless replaced).
    static SavePolicy& Current();
    static std::shared_ptr<SavePolicy> Install(std::shared_ptr<SavePolicy> policy);
};

}  // namespace engine
