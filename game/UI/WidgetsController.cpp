/*
 * Turns show and hide events into a filled widget and an animator state. Awake indexes the child
 * widgets by type before it subscribes, so an event finds the map complete, and OnDestroy takes
 * the subscriptions back. The state is chosen by the type's text, so the animator needs a state of
 * exactly that name.
 */
#include "game/UI/WidgetsController.h"

#include <stdexcept>

#include "game/Events/Events.h"
#include "game/UI/Widget.h"
#include "engine/anim/Animator.h"

engine::Handle<WidgetsController> WidgetsController::instance_;

WidgetsController* WidgetsController::Instance() { return instance_.Get(); }

void WidgetsController::Awake() {
    instance_ = this;
    animator = GetComponent<engine::Animator>();
    // A second widget of one type throws here, before the subscriptions: such a scene opens nothing.
    FindWidgets();
    Events::ShowWidget.Subscribe(this, &WidgetsController::ShowWidget);
    Events::HideWidget.Subscribe(this, &WidgetsController::HideWidget);
}

void WidgetsController::OnDestroy() {
    Events::ShowWidget.Unsubscribe(this, &WidgetsController::ShowWidget);
    Events::HideWidget.Unsubscribe(this, &WidgetsController::HideWidget);
    // Clears the handle only while it still points here, so a controller whose Awake ran later
    // stays registered.
    if (instance_.Get() == this) instance_.Reset();
}

void WidgetsController::FindWidgets() {
    for (Widget* widget : gameObject().GetComponentsInChildren<Widget>()) {
        if (!widgets.emplace(widget->widgetType, widget).second) {
            throw std::logic_error("An item with the same key has already been added. Key: " + ToString(widget->widgetType));
        }
    }
}

void WidgetsController::ShowWidget(WidgetType widgetType, int32_t Type) {
    widgetOpened = true;
    const auto found = widgets.find(widgetType);
    if (found == widgets.end()) {
        throw std::out_of_range("The given key '" + ToString(widgetType) + "' was not present in the dictionary.");
    }
    Widget& widget = *found->second;
    // A negative variant selects the overload without an argument; 0 and above are passed on to
    // the widget.
    if (Type < 0) {
        widget.Show();
    } else {
        widget.Show(Type);
    }
    animator->Play(ToString(widgetType));
}

void WidgetsController::HideWidget() {
    animator->Play("Idle");
    widgetOpened = false;
}
