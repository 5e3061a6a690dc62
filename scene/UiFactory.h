#pragma once
#include <functional>
#include <string>

#include "game/UI/Buttons/PulsingButton.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scene {

// Small builders for the scene's objects; positions are canvas units within the parent.
class UiFactory {
public:
    // An object anchored at a point of its parent (anchor in 0..1), centred on its position.
    static engine::GameObject& Object(engine::GameObject& parent, std::string name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size);
    // An object filling its parent, inset by `inset` units on every side.
    static engine::GameObject& Fill(engine::GameObject& parent, std::string name, float inset = 0);

    static engine::Image& AddImage(engine::GameObject& o, std::string sprite, engine::Color color = {1, 1, 1, 1},
                                   bool raycast = false);
    static engine::Text& AddText(engine::GameObject& o, std::string text, float size, engine::Color color,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

    // The dimmer of a modal pop-up: a full-canvas colour that takes every click meant for what lies under it.
    static constexpr engine::Color ModalDim{0, 0, 0, 0.6f};

    // A modal pop-up's window: an object filling the parent whose ModalDim colour takes the clicks.
    static engine::GameObject& Modal(engine::GameObject& parent, std::string name);
    // The round "X" at a pop-up panel's top right corner.
    static engine::Button& CloseCross(engine::GameObject& panel);

    // A text of its own object, anchored at a point of its parent as Object is.
    static engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, float size,
                               engine::Color color, engine::Vector2 anchor, engine::Vector2 position,
                               engine::Vector2 box, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A wide pop-up button hanging from its parent's top edge, with a white "Label" text.
    static engine::Button& WideButton(engine::GameObject& parent, std::string name, std::string text,
                                      engine::Color color, engine::Vector2 position,
                                      engine::Vector2 size = {720, 130});

    // A gentle breathing pulse for affordable buttons (the component's own bounds shrink a button
    // to a tenth of its size, unreadable at phone size).
    static PulsingButton& AddPulse(engine::GameObject& o);

    // Calls operation on the target when clicked; a destroyed target is logged by the button.
    template <class T>
    static void Bind(engine::Button& button, T& target, void (T::*operation)()) {
        engine::Handle<T> h(&target);
        button.onClick.AddListener([h, operation] { ((*h).*operation)(); });
    }
};

}  // namespace scene
