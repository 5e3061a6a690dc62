#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDumpFields.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Text;
}

// After ten minutes or more away (from the stored time of last play to the clock at start), a
// small pop-up says how long the player was away and which boosts and bonuses ended meanwhile or
// still run. The game pays nothing for the time away, so it says nothing of money. It waits until
// no other pop-up is open, and a click anywhere on it or the back key closes it.
class WelcomeBack : public engine::ComponentOf<WelcomeBack>, public engine::IDumpFields {
public:
    static constexpr int64_t MinAwaySeconds = 600;
    // The rows, in order: the two timed boosts, then the HUD's two bonuses that outlast a run.
    enum Row { MoneyBoost, SpeedBoost, CupsBonus, RushBonus };
    static constexpr int RowCount = 4;

    // Scene configuration: the pop-up (inactive while closed), its texts.
    engine::Handle<engine::GameObject> window;
    engine::Handle<engine::Text> awayText;
    engine::Handle<engine::Text> noneText;
    std::array<engine::Handle<engine::Text>, RowCount> rows;

    void Awake() override;
    void Update() override;

    // Click handler.
    void Close();

    // "2 days 3 h", "3 h 07 min", "12 min": the two largest units, rounded down.
    static std::string FormatAway(int64_t seconds);

    // "welcomeBack": the seconds away measured at start and whether the pop-up still waits.
    void AddDumpFields(nlohmann::json& entry) const override;

private:
    void Show();
    int64_t awaySeconds_ = 0;
    bool pending_ = false;
    // What the store held at start, before the game clears what ran out.
    int64_t lastPlay_ = 0;
    std::array<int64_t, RowCount> storedEnds_{};
};
