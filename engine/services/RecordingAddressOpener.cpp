/*
 * Keeps the full address before answering, so done already finds it in Opened(); only the log line
 * is masked and shortened.
 */
#include "engine/services/RecordingAddressOpener.h"

#include "engine/services/Log.h"

namespace engine {

void RecordingAddressOpener::Launch(const std::string& address, Done done) {
    Log::Info("open address " + Log::Outside(address) + " (not opened: no system handler in this run)");
    opened_.push_back(address);
    if (done) done(true);
}

}  // namespace engine
