#include "scene/BonusCupTemplates.h"

#include <memory>
#include <string>

#include "game/Controllers/Coffee/BonusCupMotion.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/Templates.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

// The picture swells about its bottom edge, so the cup stays on the belt; at its largest it still
// keeps clear of a cup a place ahead or behind.
constexpr float Swell = 1.08f;
constexpr engine::Vector2 Size{136, 150};
static_assert(Size.x * Swell / 2 + 130.0f / 2 <= Templates::NextCupX - Templates::CupStartX,
              "a swelling bonus cup would reach the regular cup beside it");

std::shared_ptr<const engine::AnimationClip> AppearClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 0.35f;
    clip->Scale("Picture", {{0.0f, {0.3f, 0.3f, 1}}, {0.25f, {Swell, Swell, 1}}, {0.35f, {1, 1, 1}}});
    clip->Event(0.35f, "CupAppeared", engine::AnimationClip::Call(&BonusCupMotion::CupAppeared));
    return clip;
}

// A slow swell, so a bonus cup stands out from the cups around it.
std::shared_ptr<const engine::AnimationClip> GlowClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 0.8f;
    clip->loop = true;
    clip->Scale("Picture", {{0.0f, {1, 1, 1}}, {0.4f, {Swell, Swell, 1}}, {0.8f, {1, 1, 1}}});
    return clip;
}

void Register(int number, int32_t kind) {
    const std::string name = "BonusCup" + std::to_string(number);
    auto cup = engine::Scene::CreateTemplate(name);
    auto& t = cup->transform();
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.anchoredPosition = {Templates::CupStartX, Templates::CupY};
    // The root stands where a regular cup stands, its bottom on the belt line. It takes the tap;
    // the belt under it still takes the swipes that start elsewhere.
    t.sizeDelta = Size;
    UiFactory::AddImage(*cup, "", Palette::Clear, true);
    engine::GameObject& picture = UiFactory::Object(*cup, "Picture", {0.5f, 0}, {0, 0}, Size);
    picture.transform().pivot = {0.5f, 0};
    UiFactory::AddImage(picture, "bonus_cup" + std::to_string(number));
    cup->AddComponent<BonusCupMotion>();
    cup->AddComponent<BonusCoffeeButton>().TypeBonusCup = kind;
    auto& animator = cup->AddComponent<engine::Animator>();
    static const auto appear = AppearClip();
    static const auto glow = GlowClip();
    animator.AddState("Appear", appear, "Glow");
    animator.AddState("Glow", glow);
    animator.defaultState = "Appear";
    engine::Resources::Register("CoffeeCups/" + name, cup);
}

}  // namespace

void BonusCupTemplates::RegisterAll() {
    // The fourth is the cake of the baking stages.
    for (int n = 1; n <= Count; ++n) Register(n, n == 4 ? 1 : 0);
}

}  // namespace scene
