#include "game/State/FactoryRecord.h"

#include "engine/services/ServiceSlot.h"

FactoryRecord& FactoryRecord::Current() { return engine::ServiceSlot<FactoryRecord>::GetOrInstall<FactoryRecord>(); }
