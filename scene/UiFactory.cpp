#include "scene/UiFactory.h"

#include <utility>

namespace scene {

engine::GameObject& UiFactory::Object(engine::GameObject& parent, std::string name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& o = engine::Scene::CreateChild(parent, std::move(name));
    auto& t = o.transform();
    t.anchorMin = anchor;
    t.anchorMax = anchor;
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return o;
}

engine::GameObject& UiFactory::Fill(engine::GameObject& parent, std::string name, float inset) {
    engine::GameObject& o = engine::Scene::CreateChild(parent, std::move(name));
    auto& t = o.transform();
    t.Stretch();
    t.SetOffsetMin({inset, inset});
    t.SetOffsetMax({-inset, -inset});
    return o;
}

PulsingButton& UiFactory::AddPulse(engine::GameObject& o) {
    auto& pulse = o.AddComponent<PulsingButton>();
    pulse.delta = 0.004f;
    pulse.upperScaleBound = 1.06f;
    pulse.downScaleBound = 0.95f;
    return pulse;
}

engine::Image& UiFactory::AddImage(engine::GameObject& o, std::string sprite, engine::Color color, bool raycast) {
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

engine::Text& UiFactory::AddText(engine::GameObject& o, std::string text, float size, engine::Color color,
                                 engine::TextAnchor alignment) {
    auto& label = o.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetColor(color);
    label.fontSize = size;
    label.alignment = alignment;
    return label;
}

}  // namespace scene
