/*
 * Holds the widget's three states and their names for text output.
 */
#pragma once
#include <cstdint>

namespace MarrowbyGames::CrossPromo::Core {

struct CrossPromoEnums {
    // The widget's state.
    enum class CrossPromoStatus : int32_t { Offline = 0, Loading = 1, Playing = 2 };

    static const char* ToString(CrossPromoStatus status) {
        switch (status) {
            case CrossPromoStatus::Offline: return "Offline";
            case CrossPromoStatus::Loading: return "Loading";
            case CrossPromoStatus::Playing: return "Playing";
        }
        // Reached only by a number outside the enumeration, such as a cast 7, which is then named
        // like Offline.
        return "Offline";
    }
};

}  // namespace MarrowbyGames::CrossPromo::Core
