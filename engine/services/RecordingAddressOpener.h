#pragma once
#include <string>
#include <vector>

#include "engine/services/AddressOpener.h"

namespace engine {

// The opener of runs without a window, and of tests: it logs each address and keeps it, and
// opens nothing; it answers at once that the address was taken, as a handler would.
class RecordingAddressOpener final : public AddressOpener {
public:
    const std::vector<std::string>& Opened() const { return opened_; }

protected:
    void Launch(const std::string& address, Done done) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
