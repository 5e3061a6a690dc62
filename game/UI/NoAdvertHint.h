#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"

// On a control that plays a rewarded advert: a tap while no advert is ready says so in a toast
// instead of doing nothing. It hears the tap also while the control is greyed. Add it before the
// control's Button: an object's click handlers run in the order they were added, and the advert
// that the control starts leaves none ready.
class NoAdvertHint : public engine::ComponentOf<NoAdvertHint>, public engine::IPointerClickHandler {
public:
    static constexpr const char* Message = "No advert available right now, try again soon";

    void OnPointerClick(engine::PointerEventData& eventData) override;
};
