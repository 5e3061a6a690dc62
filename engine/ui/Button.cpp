#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::SetInteractable(bool on) {
    if (interactable_ == on) return;   // money changes re-check every button: keep that cheap
    interactable_ = on;
    ApplyTint(!on && isActiveAndEnabled());
}

void Button::OnEnable() { ApplyTint(!interactable_); }

// A switched-off button shows its image as it is.
void Button::OnDisable() { ApplyTint(false); }

void Button::ApplyTint(bool disabledLook) {
    Image* image = GetComponent<Image>();
    if (!image) return;
    image->tint = disabledLook && tintWhenDisabled ? disabledColor : Color{};
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::AddDumpFields(nlohmann::json& entry) const {
    if (!entry.contains("interactable")) entry["interactable"] = interactable_;
}

}  // namespace engine
