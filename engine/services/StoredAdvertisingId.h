#pragma once
#include <string>
#include <string_view>

#include "engine/services/AdvertisingId.h"

namespace engine {

// The desktop's advertising identifier: a random id in the phone's form (lower-case UUID), made
// the first time it is asked for and kept in the key-value store, so it stays the same across runs.
// Once read, the log masks it in every line.
class StoredAdvertisingId final : public AdvertisingId {
public:
    static constexpr std::string_view Key = "AdvertisingId";
    std::string Read() override;

    static bool WellFormed(std::string_view id);
};

}  // namespace engine
