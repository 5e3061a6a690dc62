#pragma once
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/IDumpFields.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Image;

// A clickable control. A click (press and release over the same control, no drag between) calls
// onClick while the control is interactable. While not interactable its object's Image is drawn
// multiplied by disabledColor.
class Button : public ComponentOf<Button>, public IPointerClickHandler, public IDumpFields {
public:
    ClickEvent onClick;
    Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
    bool tintWhenDisabled = true;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    // "interactable", from the first button.
    void AddDumpFields(nlohmann::json& entry) const override;

private:
    void ApplyTint(bool disabledLook);
    bool interactable_ = true;
};

}  // namespace engine
