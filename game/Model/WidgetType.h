#pragma once
#include <cstdint>
#include <string>

// The pop-up widgets; ShowWidget carries one of these and an integer variant. The names are
// also the animation states that show them.
enum class WidgetType : int32_t {
    LevelUp = 0,
    StageUnlock = 1,
    BonusCup = 2,
};

inline std::string ToString(WidgetType type) {
    switch (type) {
        case WidgetType::LevelUp: return "LevelUp";
        case WidgetType::StageUnlock: return "StageUnlock";
        case WidgetType::BonusCup: return "BonusCup";
    }
    return std::to_string(static_cast<int32_t>(type));
}
