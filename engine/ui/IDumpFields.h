#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

// A component that adds fields to its object's entry in the scene dump. Components are asked in
// component order, so one that finds its key already set leaves it (the first of a kind wins).
class IDumpFields {
public:
    virtual ~IDumpFields() = default;
    virtual void AddDumpFields(nlohmann::json& entry) const = 0;
};

}  // namespace engine
