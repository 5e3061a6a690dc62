/*
 * Creates the scene's UI pieces and returns references to them, so callers can go on wiring them.
 * Object and Fill place a new child in a parent; AddImage, AddText and AddPulse add a component to
 * an existing object; Label, Modal, CloseCross and WideButton combine these steps. The buttons
 * come back with no listener, so the caller has to Bind them.
 */
#include "scene/UiFactory.h"

#include <utility>

#include "scene/Palette.h"

namespace scene {

engine::GameObject& UiFactory::Object(engine::GameObject& parent, std::string name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& o = engine::Scene::CreateChild(parent, std::move(name));
    auto& t = o.transform();
    // Both anchors are the same point, so sizeDelta is the full size of the object, whatever the
    // parent's size.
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
    // The upper corner takes the negative inset to move inwards: an inset of 16 in a 160-unit
    // parent leaves 128 units.
    t.SetOffsetMax({-inset, -inset});
    return o;
}

PulsingButton& UiFactory::AddPulse(engine::GameObject& o) {
    auto& pulse = o.AddComponent<PulsingButton>();
    // These bounds take a 130-unit-high button between 123.5 and 137.8 units.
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

engine::Text& UiFactory::Label(engine::GameObject& parent, std::string name, std::string text, float size,
                              engine::Color color, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box,
                              engine::TextAnchor alignment) {
    engine::GameObject& o = Object(parent, std::move(name), anchor, position, box);
    return AddText(o, std::move(text), size, color, alignment);
}

engine::GameObject& UiFactory::Modal(engine::GameObject& parent, std::string name) {
    engine::GameObject& o = Fill(parent, std::move(name));
    AddImage(o, "", ModalDim, true);
    return o;
}

engine::Button& UiFactory::CloseCross(engine::GameObject& panel) {
    // Centred 80 units in from the corner and 110 wide, the cross keeps 25 units from the panel's
    // top and right edges.
    engine::GameObject& o = Object(panel, "Close", {1, 1}, {-80, -80}, {110, 110});
    AddImage(o, "button_round", Palette::Espresso, true);
    Label(o, "Label", "X", 56, Palette::Cream, {0.5f, 0.5f}, {0, 0}, {90, 90});
    return o.AddComponent<engine::Button>();
}

// The position is that of the button's centre, measured from the parent's top edge: y = -1170 with
// the default height of 130 puts its upper edge at -1105.
engine::Button& UiFactory::WideButton(engine::GameObject& parent, std::string name, std::string text,
                                      engine::Color color, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& o = Object(parent, std::move(name), {0.5f, 1}, position, size);
    AddImage(o, "button", color, true);
    Label(o, "Label", std::move(text), 52, {1, 1, 1, 1}, {0.5f, 0.5f}, {0, 4}, {size.x - 40, size.y - 20});
    return o.AddComponent<engine::Button>();
}

}  // namespace scene
