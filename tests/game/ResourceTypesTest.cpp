/*
 * Checks that resource types convert to their names and back, and that only the exact names parse.
 */
#include <gtest/gtest.h>

#include "game/Model/ResourceTypes.h"

namespace {

TEST(ResourceTypesTest, NamesRoundTripForEveryStage) {
    for (int32_t value = 0; value < ResourceTypesCount; ++value) {
        const auto type = static_cast<ResourceTypes>(value);
        const std::string name = ToString(type);
        // Names run one ahead of the values: value 0 is "Resource1" and value 29 is "Resource30".
        EXPECT_EQ(name, "Resource" + std::to_string(value + 1));
        EXPECT_EQ(ParseResourceTypes(name), type);
    }
    EXPECT_EQ(static_cast<int32_t>(ResourceTypes::Resource30), 29);
}

TEST(ResourceTypesTest, OnlyExactNamesParse) {
    for (const char* name : {"Resource0", "Resource31", "Resource01", "resource1", "Resource", "Resource1 ", "Resource-1"})
        EXPECT_FALSE(ParseResourceTypes(name).has_value()) << name;
    // Value 30 lies just past the last type, so it is written as a bare number.
    EXPECT_EQ(ToString(static_cast<ResourceTypes>(30)), "30");
}

}  // namespace
