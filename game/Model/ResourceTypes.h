#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The stages of the floor, key of everything per stage. The number shown to the player is the
// value plus 1.
enum class ResourceTypes : int32_t {
    Resource1 = 0,
    Resource2,
    Resource3,
    Resource4,
    Resource5,
    Resource6,
    Resource7,
    Resource8,
    Resource9,
    Resource10,
    Resource11,
    Resource12,
    Resource13,
    Resource14,
    Resource15,
    Resource16,
    Resource17,
    Resource18,
    Resource19,
    Resource20,
    Resource21,
    Resource22,
    Resource23,
    Resource24,
    Resource25,
    Resource26,
    Resource27,
    Resource28,
    Resource29,
    Resource30,
};

inline constexpr int32_t ResourceTypesCount = 30;

// "Resource" + (value + 1), the name of the enumeration value (templates, saved keys); a value
// outside the enumeration is written as its number.
std::string ToString(ResourceTypes type);
// The value named exactly "Resource1" ... "Resource30"; nothing for any other text.
std::optional<ResourceTypes> ParseResourceTypes(std::string_view name);
bool IsDefined(ResourceTypes type);
