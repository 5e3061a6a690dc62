#pragma once
#include <memory>
#include <string>

namespace engine {

// The device's advertising identifier, as the phone's host API gives it (an engine service). Read
// throws when the host cannot tell it.
class AdvertisingId {
public:
    virtual ~AdvertisingId() = default;
    virtual std::string Read() = 0;

    // The installed provider (a StoredAdvertisingId unless replaced).
    static AdvertisingId& Current();
    static std::shared_ptr<AdvertisingId> Install(std::shared_ptr<AdvertisingId> provider);
};

}  // namespace engine
