/*
 * Builds a scene in which coffee stages can run without the real game's assets. SetUp makes the
 * canvas with the game controller and the floor below it; a test then adds its stages with
 * AddStage, writes any saved state and calls Start, and moves time on with Frames. That order
 * matters, because saved progress is read when the scene starts. The accessors and Cups look into
 * the running scene, which owns the objects they return.
 */
#pragma once
#include <memory>
#include <string>

#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Controllers/Coffee/CoffeePouring.h"
#include "game/Controllers/Conveyor.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Lock.h"
#include "../../GameServicesFixture.h"
#include "game/UI/RevenueGain.h"
#include "game/UI/ReloadIcon.h"
#include "game/UI/ReloadProgressBar.h"
#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A small floor: the game controller on the canvas root, the floor controller under it, and one
// stage object per machine with the parts the machine looks up. Cups start at x -400 on a
// conveyor in the middle of the canvas, so they leave the 1080-unit screen after riding 940 units.
class FloorFixture : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        // Points the loader at the test's own folder, so a test can write a save there before
        // Start and read back what the game saved.
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        NewScene();
        canvas = &engine::Canvas::Create(*scene, "Canvas").gameObject();
        canvas->AddComponent<GameController>();
        floor = &scene->CreateObject("Floor", canvas);
        floor->transform().Stretch();
        floor->AddComponent<CoffeeFactory>();
    }

    void TearDown() override {
        // The scene goes first, so its components are destroyed while what the base class set up
        // is still there.
        scene.reset();
        GameServicesFixture::TearDown();
    }

    // Makes the template a stage's cups are copied from. The picture that fills is a child of the
    // cup, so the tests find its Image and CoffeePouring through the children.
    static void RegisterCup(ResourceTypes type) {
        auto cup = engine::Scene::CreateTemplate("Cup");
        cup->transform().anchoredPosition = {-400, 0};
        cup->transform().sizeDelta = {120, 140};
        cup->AddComponent<CoffeeMotion>();
        auto& fill = engine::Scene::CreateChild(*cup, "Fill");
        auto& image = fill.AddComponent<engine::Image>();
        image.fillMethod = engine::FillMethod::Vertical;
        // Starts empty; a cup counts as full only after this amount has reached 1.
        image.SetFillAmount(0);
        fill.AddComponent<CoffeePouring>();
        engine::Resources::Register("CoffeeCups/" + ToString(type), cup);
    }

    // Call it before Start. The index gives the resource type, the name and the place: index 0 is
    // "Stage1" with its centre 250 below the top edge, index 2 is "Stage3" at 1250 below. The
    // machine is returned so that a test can change its fields before the scene starts.
    CoffeeMachine& AddStage(int index, int32_t baseRevenue = 1, int32_t need = 1) {
        auto type = static_cast<ResourceTypes>(index);
        // The template is registered under the stage's own resource type, so it is ready before
        // the machine needs its first cup.
        RegisterCup(type);
        auto& stage = scene->CreateObject("Stage" + std::to_string(index + 1), floor);
        stage.transform().SetAnchors({0, 1}, {1, 1});
        stage.transform().sizeDelta = {0, 500};
        stage.transform().anchoredPosition = {0, -250.0f - 500.0f * index};
        auto& machine = stage.AddComponent<CoffeeMachine>();
        machine.resourceType = type;
        machine._baseRevenue = baseRevenue;
        machine.NeedLevelToUnlock = need;
        machine.convDefaultSprite = "belt";
        machine.convUpgradeSprite = "belt_upgrade";
        auto& open = scene->CreateObject("Open", &stage);
        open.transform().Stretch();
        open.AddComponent<Open>();
        auto& conveyor = scene->CreateObject("Conveyor", &open);
        conveyor.AddComponent<Conveyor>();
        // As wide as the 1080-unit screen, so x -400 lies 140 units in from the left end.
        conveyor.transform().sizeDelta = {1080, 160};
        auto& belt = scene->CreateObject("Belt", &open);
        belt.AddComponent<ConveyorImage>();
        belt.AddComponent<engine::Image>().sprite = "belt";
        belt.transform().anchoredPosition = {-45, -80};
        auto& revenue = scene->CreateObject("Revenue", &open);
        revenue.AddComponent<engine::Text>();
        revenue.AddComponent<RevenueGain>();
        auto& reload = scene->CreateObject("ReloadIcon", &open);
        reload.AddComponent<ReloadIcon>();
        // Switched off until a reload runs, so lookups of the icon have to include inactive
        // objects.
        reload.SetActive(false);
        auto& reloadBar = scene->CreateObject("ReloadBar", &open);
        reloadBar.AddComponent<engine::Image>();
        reloadBar.AddComponent<ReloadProgressBar>();
        auto& upgrade = scene->CreateObject("Upgrade", &open);
        upgrade.AddComponent<CoffeeMachineUpgrade>();
        upgrade.SetActive(false);
        auto& lock = scene->CreateObject("LockPart", &stage);
        lock.transform().Stretch();
        return machine;
    }

    void Start() { scene->Start(); }
    void Frames(int n) {
        // A fixed step of 1/60 second makes frame counts exact: 60 frames are one second, and
        // tests use 61 to be just past it.
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60);
    }
    GameController& Controller() { return *canvas->GetComponent<GameController>(); }
    CoffeeFactory& Factory() { return *floor->GetComponent<CoffeeFactory>(); }
    // Cups under a machine's conveyor, oldest first.
    static std::vector<CoffeeMotion*> Cups(CoffeeMachine& m) {
        return m.conveyor->GetComponentsInChildren<CoffeeMotion>(true);
    }

    // Both point to objects the scene owns and are of no use after TearDown.
    engine::GameObject* canvas = nullptr;
    engine::GameObject* floor = nullptr;
};
