#pragma once
#include <cstdint>

// The pop-up widgets; ShowWidget carries one of these and an integer variant.
enum class WidgetType : int32_t {
    LevelUp = 0,
    StageUnlock = 1,
    BonusCup = 2,
};
