#include "scene/Templates.h"

#include <memory>

#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Controllers/Coffee/CoffeePouring.h"
#include "game/Model/ResourceTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "scene/BonusCupTemplates.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

std::shared_ptr<const engine::AnimationClip> AppearClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 0.4f;
    clip->Scale("", {{0.0f, {0.2f, 0.2f, 1}}, {0.3f, {1.1f, 1.1f, 1}}, {0.4f, {1, 1, 1}}});
    // The cup may be filled once it stands in place.
    clip->Event(0.4f, "CupAppeared", engine::AnimationClip::Call(&CoffeeMotion::CupAppeared));
    return clip;
}

std::shared_ptr<const engine::AnimationClip> SteamClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 1.2f;
    clip->loop = true;
    // Shown once by an event rather than an active track re-set every frame: cheaper with many cups.
    clip->Event(0.0f, "ShowSteam", [](engine::GameObject& cup) {
        if (engine::GameObject* steam = cup.Find("Steam")) steam->SetActive(true);
    });
    clip->Track("Steam", engine::AnimatedProperty::ImageColorA, {{0.0f, 0.2f}, {0.6f, 0.9f}, {1.2f, 0.2f}});
    clip->AnchoredPosition("Steam", {{0.0f, {0, 100}}, {1.2f, {0, 130}}});
    return clip;
}

void RegisterCup(ResourceTypes type, bool cake) {
    auto cup = engine::Scene::CreateTemplate(ToString(type));
    auto& t = cup->transform();
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.anchoredPosition = {Templates::CupStartX, Templates::CupY};
    t.sizeDelta = {130, 150};
    auto& motion = cup->AddComponent<CoffeeMotion>();
    motion.positionXForNewCup = Templates::NextCupX;
    auto& animator = cup->AddComponent<engine::Animator>();
    static const auto appear = AppearClip();
    static const auto steam = SteamClip();
    animator.AddState("Appear", appear);
    animator.AddState("Steam", steam);
    animator.defaultState = "Appear";

    // The liquid is drawn first so the cup's outline frames it.
    auto& fill = UiFactory::Object(*cup, "Fill", {0.5f, 0.5f}, {0, -8}, {104, 112});
    auto& image = UiFactory::AddImage(fill, cake ? "cake_fill" : "cup_fill");
    image.fillMethod = engine::FillMethod::Vertical;
    image.SetFillAmount(0);
    auto& pouring = fill.AddComponent<CoffeePouring>();
    pouring.showSteam = !cake;
    auto& body = UiFactory::Fill(*cup, "Cup");
    UiFactory::AddImage(body, cake ? "cup_cake" : "cup_coffee");
    auto& steamObject = UiFactory::Object(*cup, "Steam", {0.5f, 0.5f}, {0, 100}, {80, 110});
    UiFactory::AddImage(steamObject, "steam", {1, 1, 1, 0.6f});
    steamObject.SetActive(false);
    engine::Resources::Register("CoffeeCups/" + ToString(type), cup);
}

}  // namespace

void Templates::RegisterAll() {
    const auto& table = StageTable();
    for (int i = 0; i < ResourceTypesCount; ++i) RegisterCup(static_cast<ResourceTypes>(i), table[i].bake);
    BonusCupTemplates::RegisterAll();

    // The line is made at the machine's own place, the top of its stage row: its root spans the
    // row and the streak itself runs along the belt.
    auto line = engine::Scene::CreateTemplate("RushLine");
    line->transform().pivot = {0.5f, 1};
    line->transform().sizeDelta = {1080, 560};
    auto& streak = UiFactory::Object(*line, "Streak", {0.5f, 1}, {0, -398}, {1080, 44});
    UiFactory::AddImage(streak, "rush_line", {1, 1, 1, 0.85f});
    engine::Resources::Register(RushLine, line);

    auto splash = engine::Scene::CreateTemplate("RushSplash");
    splash->transform().Stretch();
    UiFactory::AddImage(*splash, "rush_splash", {1, 1, 1, 0.8f});
    engine::Resources::Register(RushSplash, splash);
}

}  // namespace scene
