/*
 * Maps key codes to names and back through one table, so both directions agree; an unlisted key
 * gives an empty name, an unknown name KeyCode::None.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<KeyCode, std::string_view>, 8> kNames{{
    {KeyCode::Escape, "Escape"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::F11, "F11"},
    {KeyCode::F1, "F1"},
    {KeyCode::Question, "?"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    // Keeps b[i] in range and stops "F1" from matching "F11".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative char values other than EOF, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyNames::Name(KeyCode key) {
    for (const auto& [k, name] : kNames) {
        if (k == key) return name;
    }
    return "";
}

KeyCode KeyNames::FromName(std::string_view name) {
    for (const auto& [k, known] : kNames) {
        if (SameLetters(known, name)) return k;
    }
    return KeyCode::None;
}

// Repeats the names in kNames by hand, so change both together.
std::string_view KeyNames::Known() { return "Escape, PageUp, PageDown, Home, End, F11, F1, ?"; }

}  // namespace engine
