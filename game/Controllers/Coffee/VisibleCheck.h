#pragma once
#include "engine/core/GameObject.h"

// Pays and removes a cup whose drawn part has left the view.
class VisibleCheck : public engine::ComponentOf<VisibleCheck> {
public:
    // Called by the host when the object leaves the view of every camera.
    void OnBecameInvisible();
};
