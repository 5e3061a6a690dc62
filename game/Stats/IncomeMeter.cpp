/*
 * Keeps a running sum of recent payments: OnCupPaid stamps each with the clock that Update
 * advances, Update drops those that have aged out, and PerSecond divides the rest by the time
 * covered.
 */
#include "game/Stats/IncomeMeter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/State/Stages.h"
#include "engine/core/Scene.h"

void IncomeMeter::Awake() {
    stages_ = &Stages::Of(*scene());
    for (int32_t i = 0; i < ResourceTypesCount; ++i)
        stages_->At(static_cast<ResourceTypes>(i)).CupPaid.Subscribe<&IncomeMeter::OnCupPaid>(this);
}

void IncomeMeter::OnDestroy() {
    if (!stages_) return;
    for (int32_t i = 0; i < ResourceTypesCount; ++i)
        stages_->At(static_cast<ResourceTypes>(i)).CupPaid.Unsubscribe<&IncomeMeter::OnCupPaid>(this);
    stages_ = nullptr;
}

void IncomeMeter::OnCupPaid(int64_t amount) {
    if (amount <= 0) return;
    paid_.push_back({seen_, static_cast<double>(amount)});
    sum_ += static_cast<double>(amount);
}

void IncomeMeter::Update() {
    seen_ += engine::Time::deltaTime();
    // Payments queue in time order, so the loop can stop at the first one still inside the window.
    while (!paid_.empty() && paid_.front().at <= seen_ - Window) {
        sum_ -= paid_.front().amount;
        paid_.pop_front();
    }
    // Whole sums again once the window is empty, so rounding never builds up.
    if (paid_.empty()) sum_ = 0;
}

double IncomeMeter::PerSecond() const {
    if (seen_ < LeastSeen || sum_ <= 0) return 0;
    // Before a full window has passed, 300 paid in 10 seconds gives 30, not 10.
    return sum_ / std::min(seen_, Window);
}

void IncomeMeter::AddDumpFields(nlohmann::json& entry) const { entry["income"] = PerSecond(); }
