/*
 * Projects the recorded effects to their names, keeping start order and repeats and dropping
 * volumes.
 */
#include "engine/services/RecordingSoundService.h"

namespace engine {

std::vector<std::string> RecordingSoundService::Names() const {
    std::vector<std::string> names;
    names.reserve(played.size());
    for (const Effect& e : played) names.push_back(e.name);
    return names;
}

}  // namespace engine
