#pragma once
#include <memory>
#include <string>

#include "game/Controllers/CoffeeFactoryLoader.h"

// The factory loader's process-wide state for one test: no path (so the data folder's file) and
// no factory loaded while it lives; what was there before comes back when it ends.
class FactoryLoaderState {
public:
    FactoryLoaderState() : factory_(std::move(CoffeeFactoryLoader::coffeeFactory)), path_(CoffeeFactoryLoader::Path()) {
        CoffeeFactoryLoader::coffeeFactory = nullptr;
        CoffeeFactoryLoader::SetPath("");
    }
    ~FactoryLoaderState() {
        CoffeeFactoryLoader::coffeeFactory = std::move(factory_);
        CoffeeFactoryLoader::SetPath(path_);
    }
    FactoryLoaderState(const FactoryLoaderState&) = delete;
    FactoryLoaderState& operator=(const FactoryLoaderState&) = delete;

private:
    std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> factory_;
    std::string path_;
};
