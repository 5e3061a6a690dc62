#pragma once
#include <cstdint>

#include "game/Model/WidgetType.h"
#include "engine/core/GameObject.h"

// A pop-up panel of the HUD, registered with the widgets controller under its type. A plain
// Widget needs no filling; the others fill themselves with their amounts when shown.
class Widget : public engine::ComponentOf<Widget> {
public:
    WidgetType widgetType = WidgetType::LevelUp;

    virtual void Show() {}
    virtual void Show(int32_t /*ID*/) {}
};
