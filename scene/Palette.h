/*
 * Colours as red, green, blue and alpha from 0 to 1, fixed at compile time, so builders can use
 * them without any set-up.
 */
#pragma once
#include "engine/render/DrawList.h"

namespace scene {

// The coffee-shop palette shared by every builder, so the look stays one.
struct Palette {
    static constexpr engine::Color Cream{0.965f, 0.922f, 0.867f, 1};
    static constexpr engine::Color Espresso{0.294f, 0.180f, 0.133f, 1};
    static constexpr engine::Color Caramel{0.788f, 0.541f, 0.294f, 1};
    static constexpr engine::Color Mint{0.373f, 0.710f, 0.604f, 1};
    static constexpr engine::Color Red{0.851f, 0.325f, 0.310f, 1};
    static constexpr engine::Color White{1, 1, 1, 1};
    static constexpr engine::Color Grey{0.62f, 0.60f, 0.58f, 1};
    static constexpr engine::Color DarkGrey{0.40f, 0.38f, 0.36f, 1};
    // Zero alpha serves images that must catch input without being seen, such as the floor's.
    static constexpr engine::Color Clear{1, 1, 1, 0};
    static constexpr engine::Color Background{0.890f, 0.820f, 0.730f, 1};
};

}  // namespace scene
