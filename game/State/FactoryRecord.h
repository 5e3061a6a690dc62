#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/Model/CoffeeFactory.h"

// What the factory loader keeps for one run: the factory it loaded, the file's path and the
// host's hooks for committing and recovering it. The run's host owns it, so a second run in the
// same process (a test, the simulator) starts from nothing and no hook outlives its owner;
// CoffeeFactoryLoader's static calls reach the one installed.
class FactoryRecord {
public:
    // The factory currently loaded; empty until CoffeeFactoryLoader::ReadFile has run.
    std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> coffeeFactory;
    // Empty: the data folder's "CoffeeFactory", fixed at first use.
    std::string path;
    std::function<bool()> commit;
    bool fileBehind = false;   // the store holds a newer record than the file
    std::function<std::string(const std::string&)> recovery;

    // The record the host installed. Throws std::logic_error when none is: every run has its host.
    static FactoryRecord& Current();
};
