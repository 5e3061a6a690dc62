#include "game/Stats/StatsPanel.h"

#include <cstdio>

#include "game/DigitFormat.h"
#include "game/Stats/PlayStats.h"
#include "engine/ui/Text.h"

void StatsPanel::Open() {
    // The last child of the canvas: drawn over the settings, first to take clicks and the back key.
    gameObject().SetAsLastSibling();
    gameObject().SetActive(true);
    Refresh();
}

void StatsPanel::Close() { gameObject().SetActive(false); }

void StatsPanel::Refresh() {
    const PlayStats* s = stats.Get();
    if (!s) return;
    const std::array<std::string, RowCount> texts{
        FormatPlayTime(s->PlayTime()),
        FormatCount(s->CupsServed()),
        DigitFormat::Short(s->MoneyEarned()),
        FormatCount(s->UpgradesBought()),
        FormatCount(static_cast<uint64_t>(s->StagesOpened())),
        FormatCount(static_cast<uint64_t>(s->HighestLevel())),
        FormatCount(s->AdvertsWatched()),
        FormatCount(s->BonusesTaken()),
    };
    for (int i = 0; i < RowCount; ++i) {
        // Setting the same text again would only lay it out anew.
        if (engine::Text* t = values[static_cast<size_t>(i)].Get(); t && t->text() != texts[static_cast<size_t>(i)])
            t->SetText(texts[static_cast<size_t>(i)]);
    }
}

std::string StatsPanel::FormatPlayTime(double seconds) {
    // NaN and below 0 show as 0; beyond 2^63 would not convert (and no one plays that long).
    uint64_t whole = 0;
    if (seconds >= 9.2e18) {
        whole = 9'200'000'000'000'000'000u;
    } else if (seconds > 0) {
        whole = static_cast<uint64_t>(seconds);
    }
    char buffer[48];
    if (whole < 60) {
        std::snprintf(buffer, sizeof buffer, "%llu s", static_cast<unsigned long long>(whole));
    } else if (whole < 3600) {
        std::snprintf(buffer, sizeof buffer, "%llu min %02llu s", static_cast<unsigned long long>(whole / 60),
                      static_cast<unsigned long long>(whole % 60));
    } else {
        std::snprintf(buffer, sizeof buffer, "%s h %02llu min", FormatCount(whole / 3600).c_str(),
                      static_cast<unsigned long long>(whole / 60 % 60));
    }
    return buffer;
}

std::string StatsPanel::FormatCount(uint64_t count) {
    std::string digits = std::to_string(count);
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}
