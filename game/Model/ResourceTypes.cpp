/*
 * Converts stage values to their names and back, with IsDefined as the range check; names count
 * from 1 while values count from 0.
 */
#include "game/Model/ResourceTypes.h"

#include <charconv>

std::string ToString(ResourceTypes type) {
    const int32_t value = static_cast<int32_t>(type);
    // A bare number does not survive the way back: ParseResourceTypes refuses text without the
    // prefix.
    if (!IsDefined(type)) return std::to_string(value);
    return "Resource" + std::to_string(value + 1);
}

std::optional<ResourceTypes> ParseResourceTypes(std::string_view name) {
    constexpr std::string_view prefix = "Resource";
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // No sign, no leading zeros: only the names the enumeration has.
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Stopping before the end means trailing text, so "Resource7x" is refused, while "Resource30"
    // passes and gives the value 29.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (number < 1 || number > ResourceTypesCount) return std::nullopt;
    return static_cast<ResourceTypes>(number - 1);
}

bool IsDefined(ResourceTypes type) {
    const int32_t value = static_cast<int32_t>(type);
    return value >= 0 && value < ResourceTypesCount;
}
