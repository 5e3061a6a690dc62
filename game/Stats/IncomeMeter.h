#pragma once
#include <cstdint>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/ui/IDumpFields.h"

class Stages;

// The income of the moment: what the cups of all stages paid per second over the last Window
// seconds of game time (a paid cup's money boost and bonus cups included; rewards are not
// income). Before LeastSeen seconds it knows no figure. It only listens: counting changes nothing.
class IncomeMeter : public engine::ComponentOf<IncomeMeter>, public engine::IDumpFields {
public:
    static constexpr double Window = 30;
    static constexpr double LeastSeen = 5;

    // Money per second; 0 while nothing was paid or too little time has passed to tell.
    double PerSecond() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // "income": PerSecond.
    void AddDumpFields(nlohmann::json& entry) const override;

private:
    struct Paid {
        double at;
        double amount;
    };
    void OnCupPaid(int64_t amount);

    Stages* stages_ = nullptr;
    std::deque<Paid> paid_;
    double sum_ = 0;
    double seen_ = 0;   // seconds of game time counted
};
