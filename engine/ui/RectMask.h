#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips everything under its object to the object's rectangle. A subtree whose rectangle lies
// wholly outside the clip is neither drawn nor hit, and costs nothing: give rows under a mask
// rectangles that contain their children.
class RectMask : public ComponentOf<RectMask> {};

}  // namespace engine
