/*
 * Makes the banner from an image with a button on it and a caption child, and works out how far
 * above the canvas's bottom edge it sits. Build places it with the same inset that ReservedHeight
 * adds to the height, so a layout that keeps that much free ends exactly at the banner's top.
 */
#include "platform/AdBanner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/AdLook.h"

namespace platform {

engine::GameObject& AdBanner::Build(engine::GameObject& canvas, const AdLook& look, std::function<void()> onClick) {
    engine::GameObject& banner = engine::Scene::CreateChild(canvas, Name);
    auto& t = banner.transform();
    t.anchorMin = {0.5f, 0};
    t.anchorMax = {0.5f, 0};
    t.pivot = {0.5f, 0};
    t.anchoredPosition = {0, SafeBottomInset()};
    t.sizeDelta = {Width, Height};
    auto& art = banner.AddComponent<engine::Image>();
    art.sprite = "ad_banner";
    art.raycastTarget = true;
    banner.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));

    engine::GameObject& caption = engine::Scene::CreateChild(banner, "Caption");
    auto& ct = caption.transform();
    ct.Stretch();
    // Measured from the banner's own edges, this leaves the caption 880 - 180 - 110 = 590 units
    // wide.
    ct.SetOffsetMin({180, 0});
    ct.SetOffsetMax({-110, 0});   // clear of the play mark at the right
    auto& label = caption.AddComponent<engine::Text>();
    label.SetText("CREMA WORKS: open your own coffee factory");
    label.SetColor(look.dark);
    label.fontSize = 36;
    label.alignment = engine::TextAnchor::MiddleLeft;
    return banner;
}

float AdBanner::SafeBottomInset() {
    const engine::CameraProjection& camera = engine::CameraProjection::main();
    // Dividing by the scale turns the difference into canvas units: 60 at a scale of 0.5 gives
    // 120. A negative difference becomes 0 below.
    const float inset = (camera.safeArea().y - camera.canvasOrigin().y) / camera.scale();
    return std::max(0.0f, inset);
}

}  // namespace platform
