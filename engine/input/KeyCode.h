#pragma once
#include <string_view>

namespace engine {

// The keys the host gives a meaning to; the back end drops every other key. Names are SDL's key
// names, so scripts and the window speak the same words.
enum class KeyCode { None, Escape, PageUp, PageDown, Home, End, F11, F1, Question };

class KeyNames {
public:
    // "PageDown" for KeyCode::PageDown; "" for None.
    static std::string_view Name(KeyCode key);
    // Case-insensitive, as SDL's own look-up; None for a name the host does not know.
    static KeyCode FromName(std::string_view name);
    // The known names, comma-separated, for usage lines.
    static std::string_view Known();
};

}  // namespace engine
