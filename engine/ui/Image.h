#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDumpFields.h"

namespace engine {

// A picture or a plain coloured rectangle filling the object's layout rectangle.
class Image : public ComponentOf<Image, Graphic>, public IDumpFields {
public:
    // Picture name ("machine" for assets/machine.svg); empty draws a plain colour.
    std::string sprite;
    Color color;
    // Whether the pointer can hit this object.
    bool raycastTarget = true;
    // Simple draws the whole picture and ignores the fill amount.
    FillMethod fillMethod = FillMethod::Simple;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1 (NaN reads as 0): game code adds to it freely and relies on the clamping.
    void SetFillAmount(float amount);

    // Multiplied into color when drawn. A Button sets it on its image while it is not interactable,
    // so the game's own colour changes are kept.
    Color tint;

    bool IsRaycastTarget() const override { return raycastTarget; }
    // Nothing when fully transparent or filled to nothing.
    void AppendDrawCommands(DrawTarget& target) const override;
    // "fill", from the first image with a fill method.
    void AddDumpFields(nlohmann::json& entry) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
