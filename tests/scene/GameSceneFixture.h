#pragma once
// The real game scene on the fixture's store, driven by taps as a player would.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "../game/GameServicesFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "scene/GameScene.h"

class GameSceneFixture : public GameServicesFixture {
protected:
    void TearDown() override {
        events.reset();
        GameServicesFixture::TearDown();
    }

    // Builds and starts a new game scene (`prepare` runs once the old one is gone), runs two frames
    // and closes the status window a start at a status not announced before opens, as a player would.
    void StartScene(const std::function<void()>& prepare = {}) {
        events.reset();
        NewScene();
        if (prepare) prepare();
        scene::BuildGameScene(*scene, {});
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->Start();
        Frames(2);
        if (engine::GameObject* window = scene->FindByPath("Canvas/StatusWindow"); window && window->activeInHierarchy())
            Tap("Canvas/StatusWindow/Panel/Close");
    }
    // The store file opened afresh, as the next launch finds it: what this one left saved.
    void ReopenStore() {
        if (store->HasPendingChanges()) store->Save();
        UseStore(std::make_shared<engine::KeyValueStore>(storePath));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }
    engine::GameObject* Find(const std::string& path) { return scene->FindByPath(path); }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A tap at the object's centre, then a frame.
    engine::GameObject* Tap(const std::string& path) {
        engine::GameObject* hit = events->Tap(At(path));
        Frames(1);
        return hit;
    }

    std::unique_ptr<engine::EventSystem> events;
};
