#include "game/State/FactoryRecord.h"

#include <stdexcept>

#include "engine/services/ServiceSlot.h"

FactoryRecord& FactoryRecord::Current() {
    if (FactoryRecord* installed = engine::ServiceSlot<FactoryRecord>::Get()) return *installed;
    // A default made here would outlive its run and carry one run's state into the next.
    throw std::logic_error("no factory record is installed: the run's host installs one");
}
