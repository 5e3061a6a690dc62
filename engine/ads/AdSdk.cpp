/*
 * Both static calls forward to ServiceSlot for this type, so they share one slot.
 */
#include "engine/ads/AdSdk.h"

#include "engine/services/ServiceSlot.h"

namespace engine {

AdSdk* AdSdk::Current() { return ServiceSlot<AdSdk>::Get(); }

std::shared_ptr<AdSdk> AdSdk::Install(std::shared_ptr<AdSdk> sdk) { return ServiceSlot<AdSdk>::Install(std::move(sdk)); }

}  // namespace engine
