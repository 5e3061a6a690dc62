#include "scene/AdsBuilder.h"

#include "game/AdsButton.h"
#include "game/AdsController.h"
#include "game/UI/Buttons/UnlockStageForAdsButton.h"
#include "game/UI/NoAdvertHint.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

// The desktop's advert units; a phone build gets its own from the advert service.
constexpr const char* SdkKey = "crema-desktop";
constexpr const char* BannerUnit = "crema-banner";
constexpr const char* RewardedUnit = "crema-rewarded";

}  // namespace

void AdsBuilder::Build(engine::Scene& scene, engine::GameObject& hud, const std::string& revenueUrl) {
    auto& ads = scene.CreateObject("AdsController").AddComponent<AdsController>();
    ads._url = revenueUrl;
    ads.SdkKey = SdkKey;
    ads.BannerAdUnitId = BannerUnit;
    ads.RewardAdUnitId = RewardedUnit;

    // In the HUD's bottom-left corner, under the coin and left of the level bar: the banner owns
    // the screen's bottom and the floor scrolls under everything else.
    engine::GameObject& holder = UiFactory::Object(hud, "AdsButton", {0, 1}, {56, -200}, {88, 88});
    auto& adsButton = holder.AddComponent<AdsButton>();
    engine::GameObject& o = UiFactory::Fill(holder, "Button");
    UiFactory::AddImage(o, "ads_button", Palette::White, true);
    o.AddComponent<NoAdvertHint>();   // before the control: it judges the tap before the control acts
    auto& button = o.AddComponent<engine::Button>();
    engine::GameObject& label = UiFactory::Object(o, "Label", {0.5f, 0}, {0, 24}, {80, 36});
    UiFactory::AddText(label, "x3", 30, Palette::White);
    adsButton._skipLvl = &button;
    o.SetActive(false);   // shown once an advert is ready
}

engine::GameObject& AdsBuilder::StageButton(engine::GameObject& lockPart) {
    engine::GameObject& o = UiFactory::Object(lockPart, "UnlockForAdsButton", {0.5f, 1}, {0, -400}, {380, 120});
    UiFactory::AddImage(o, "button", Palette::Caramel, true);
    o.AddComponent<NoAdvertHint>();   // before the control: it judges the tap before the control acts
    auto& button = o.AddComponent<engine::Button>();
    button.SetInteractable(false);   // until an advert is loaded
    auto& unlock = o.AddComponent<UnlockStageForAdsButton>();
    UiFactory::Bind(button, unlock, &UnlockStageForAdsButton::UnlockStage);
    engine::GameObject& icon = UiFactory::Object(o, "Icon", {0, 0.5f}, {90, 0}, {96, 72});
    UiFactory::AddImage(icon, "ad_play");
    // The button's only text: the count of adverts watched and needed.
    engine::GameObject& count = UiFactory::Object(o, "Count", {0, 0.5f}, {250, 0}, {200, 90});
    UiFactory::AddText(count, "", 48, Palette::White);
    o.SetActive(false);
    return o;
}

}  // namespace scene
