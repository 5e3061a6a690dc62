/*
 * Counts one bonus down once a second from the end time held in the scene's Bonuses. LaucnhLogic
 * records that time and starts Countdown, which redraws until nothing is left, then hides the
 * object and ends the bonus.
 */
#include "game/UI/BonusTimer.h"

#include <algorithm>

#include "game/Quillmark/Libs/Interface/xFormats.h"
#include "game/State/Bonuses.h"
#include "engine/services/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

bool BonusTimer::BonusActived() const { return Bonuses::Of(*scene()).IsRunning(MyType); }

int64_t BonusTimer::myEndTime() const { return Bonuses::Of(*scene()).EndTime(MyType); }

void BonusTimer::OnDestroy() { Bonuses::Of(*scene()).End(MyType); }

void BonusTimer::LaucnhLogic(int64_t EndTime, int32_t Timer) {
    Bonuses::Of(*scene()).Start(MyType, EndTime);
    gameObject().SetActive(true);
    // The newest bonus is listed first.
    gameObject().SetAsFirstSibling();
    StartCoroutine(Countdown(Timer));
}

engine::Task BonusTimer::Countdown(int32_t Timer) {
    for (;;) {
        // Follows the end time as it is now, so a second launch moves every countdown of this timer.
        const int64_t r = myEndTime() - engine::Clock::Current().NowUnixSeconds();
        const float v = r < 0 ? 0.0f : static_cast<float>(std::min<int64_t>(r, Timer));
        // A fill of 1 stands for 100 seconds, so 30 seconds left give 0.3.
        ProgressValue->SetFillAmount(v / 100.0f);
        TimerLabel->SetText(Quillmark::Interface::xFormats::ToTime(v));
        co_await engine::WaitForSeconds(1);
        // This tests the fill drawn before the wait, so zero stays on view for a second before the
        // timer hides.
        if (ProgressValue->fillAmount() == 0.0f) {
            gameObject().SetActive(false);
            Bonuses::Of(*scene()).End(MyType);
            co_return;
        }
    }
}
