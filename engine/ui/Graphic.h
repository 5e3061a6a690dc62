#pragma once
#include "engine/core/Component.h"

namespace engine {

class DrawTarget;

// A component that draws into its object's rectangle. The renderer and the pointer's hit test
// know graphics only through this, so a new kind of picture is one new subclass.
class Graphic : public Component {
public:
    // Whether the pointer stops at this object while the graphic is enabled.
    virtual bool IsRaycastTarget() const = 0;
    // Appends this frame's commands, in drawing order; nothing when there is nothing to see.
    // Called only while the graphic is enabled and its object is drawn.
    virtual void AppendDrawCommands(DrawTarget& target) const = 0;

    const Graphic* AsGraphic() const final { return this; }
};

}  // namespace engine
