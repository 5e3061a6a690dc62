#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A short message over everything else, which fades by itself in game time: what the game says
// when a tap cannot do what it asks. One per scene; its object is hidden between messages and
// never takes a click.
class Toast : public engine::ComponentOf<Toast> {
public:
    // Fully shown, then fading: gone about two seconds after it came.
    static constexpr float ShowSeconds = 1.6f;
    static constexpr float FadeSeconds = 0.4f;

    // Scene configuration: the message and the plate behind it.
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Image> plate;

    // The running scene's toast shows text; a scene without one only logs it.
    static void Show(const std::string& text);
    // The running scene's toast, also while hidden; null when there is none.
    static Toast* Current();

    // Shows text now, over everything, replacing a message still on screen.
    void Display(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task Fade();
    void SetAlpha(float alpha);
    float labelAlpha_ = 1;
    float plateAlpha_ = 1;
};
