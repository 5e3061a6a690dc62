#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

namespace engine {

// What a pointer handler is told. Positions are screen pixels: origin bottom-left, y up.
struct PointerEventData {
    Handle<GameObject> pointerEnter;   // the object under the pointer now (empty over nothing)
    Handle<GameObject> pointerPress;   // the object that took the press
    Handle<GameObject> pointerDrag;    // the object whose handlers take the drag
    Vector2 position;
    Vector2 delta;                     // movement since the previous pointer event
    Vector2 pressPosition;
    Vector2 scrollDelta;               // OnScroll: canvas units the content is asked to move (y up)
    bool dragging = false;
    bool eligibleForClick = false;
    unsigned modifiers = 0;            // InputEvent::Modifier flags of the latest pointer event
};

}  // namespace engine
