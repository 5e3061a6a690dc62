#pragma once
#include "engine/input/KeyCode.h"

namespace engine {

// Window-system input and window events, in window pixels (origin top-left, y down).
struct InputEvent {
    // Keys held with a pointer event (bit flags).
    enum Modifier : unsigned { None = 0, Shift = 1, Ctrl = 2 };
    enum class Type {
        PointerDown, PointerMove, PointerUp,
        FocusLost, FocusGained, PauseOn, PauseOff,
        Resized, Quit,
        Scroll,   // wheel or two-finger scroll, at the pointer's last position
        Key       // a key pressed
    };
    Type type = Type::PointerMove;
    float x = 0, y = 0;
    int width = 0, height = 0;   // Resized
    float scrollY = 0;           // Scroll: wheel notches (fractions from touchpads), positive away from the user
    KeyCode key = KeyCode::None; // Key
    unsigned modifiers = None;   // pointer events: Shift | Ctrl held
};

}  // namespace engine
