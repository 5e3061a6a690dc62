#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Text;
}
class PlayStats;

// The statistics pop-up, opened from the settings: a modal over everything, its figures redrawn
// every frame while it is open, closed by its close controls or the back key.
class StatsPanel : public engine::ComponentOf<StatsPanel>, public engine::ICancelHandler {
public:
    // The figures' texts, in the order of the rows.
    enum Row { PlayTime, CupsServed, MoneyEarned, UpgradesBought, StagesOpened, HighestLevel, AdvertsWatched, BonusesTaken };
    static constexpr int RowCount = 8;

    // Scene configuration.
    engine::Handle<PlayStats> stats;
    std::array<engine::Handle<engine::Text>, RowCount> values;

    // Click handlers.
    void Open();
    void Close();
    void OnCancel() override { Close(); }
    void Update() override { Refresh(); }
    void Refresh();

    // "42 s", "12 min 05 s", "3 h 07 min": whole seconds, rounded down.
    static std::string FormatPlayTime(double seconds);
    // "1,234,567".
    static std::string FormatCount(uint64_t count);
};
