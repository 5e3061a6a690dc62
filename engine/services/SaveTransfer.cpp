/*
 * Holds the optional transfer service; Current() uses Get, which installs no default, so callers
 * must check for null.
 */
#include "engine/services/SaveTransfer.h"

#include <utility>

#include "engine/services/ServiceSlot.h"

namespace engine {

SaveTransfer* SaveTransfer::Current() { return ServiceSlot<SaveTransfer>::Get(); }

std::shared_ptr<SaveTransfer> SaveTransfer::Install(std::shared_ptr<SaveTransfer> transfer) {
    return ServiceSlot<SaveTransfer>::Install(std::move(transfer));
}

}  // namespace engine
