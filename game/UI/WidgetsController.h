#pragma once
#include <cstdint>
#include <map>

#include "game/Model/WidgetType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
}
class Widget;

// Opens and closes the pop-up widgets on ShowWidget and HideWidget: it fills the widget, then
// plays its animation state named after the widget type ("Idle" closes). There is no stack: a
// second show just plays the second state.
class WidgetsController : public engine::ComponentOf<WidgetsController> {
public:
    engine::Handle<engine::Animator> animator;
    std::map<WidgetType, engine::Handle<Widget>> widgets;
    bool widgetOpened = false;

    // The controller of the scene, set at its creation; null when there is none.
    static WidgetsController* Instance();

    void Awake() override;
    void OnDestroy() override;

    void ShowWidget(WidgetType widgetType, int32_t Type);
    void HideWidget();

private:
    // Every active widget below the controller, by type; throws at a second widget of one type.
    void FindWidgets();

    static engine::Handle<WidgetsController> instance_;
};
