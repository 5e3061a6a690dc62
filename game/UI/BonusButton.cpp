/*
 * Turns a click on the offer into an advert and its result into a bonus. LaunchBonus raises two
 * flags and hands over two callbacks; either one reaches GetBonusCallback, which starts the
 * Callback coroutine. That grants the bonus for MyType through the scene's Bonuses or the
 * GameController, tells the HUD the end time, lowers both flags and hides the offer.
 */
#include "game/UI/BonusButton.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/AdsController.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Game/PlayerPrefsNames.h"
#include "game/State/Bonuses.h"
#include "game/UI/Interface.h"
#include "game/Sound/SoundEffects.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

void BonusButton::LaunchBonus() {
    AdsController* ads = AdsController::Instance();
    const bool ready = ads && ads->IsRewardedReady();
    // Developer mode lets a click through with no advert loaded, though the ads controller must
    // still exist. bonusLaunched drops further clicks until Callback lowers it.
    if ((!ready && !engine::HostServices::DeveloperMode()) || bonusLaunched || !ads) return;
    bonusLaunched = true;
    AdStarted = true;
    // The callbacks hold a handle instead of this, so a result that comes after the button is
    // destroyed does nothing.
    engine::Handle<BonusButton> self(this);
    // An advert closed without its reward must end the offer too, or the generator waits for ever.
    ads->ShowRewardedAd(
        [self] {
            if (self) self->GetBonusCallback(true);
        },
        [self] {
            if (self) self->GetBonusCallback(false);
        });
    engine::Log::Info("Start");
}

void BonusButton::GetBonusCallback(bool Finished) { StartCoroutine(Callback(Finished)); }

engine::Task BonusButton::Callback(bool Finished) {
    engine::Log::Info(std::string("Finishred : ") + (Finished ? "True" : "False"));
    if (Finished) {
        co_await engine::WaitForSeconds(0.5);
        Interface* hud = Interface::Instance();
        const engine::Clock& clock = engine::Clock::Current();
        const int64_t now = clock.NowUnixSeconds();
        engine::KeyValueStore& store = engine::KeyValueStore::Current();
        switch (MyType) {
            case BonusType::Cups:
                Bonuses::Of(*scene()).endBonusCupTime.Value(now + Interface::BonusCupsTime);
                hud->StartBonusLogic(BonusType::Cups, Bonuses::Of(*scene()).endBonusCupTime.Value());
                break;
            case BonusType::Boost:
                // The start is saved before the boost time is added, because BoostTimer reads this
                // key to measure the length of its ring.
                store.SetString(ToString(PlayerPrefsNames::RevenueBoostStart), std::to_string(clock.NowLocalTicks()));
                hud->StartBonusLogic(BonusType::Boost, AddBoostTime(BonusType::Boost, Interface::BonusBoostTime));
                break;
            case BonusType::Rush:
                Bonuses::Of(*scene()).endBonusRushTime.Value(now + Interface::BonusRushTime);
                hud->StartBonusLogic(BonusType::Rush, Bonuses::Of(*scene()).endBonusRushTime.Value());
                break;
            case BonusType::Speed:
                store.SetString(ToString(PlayerPrefsNames::ProductionBoostStart), std::to_string(clock.NowLocalTicks()));
                hud->StartBonusLogic(BonusType::Speed, AddBoostTime(BonusType::Speed, Interface::BonusSpeedTime));
                break;
        }
        SoundEffects::Emit(GameSound::BonusStarted);
    }
    // Lowered for both results and before the offer is hidden, so that it can be launched again
    // when next shown.
    bonusLaunched = false;
    AdStarted = false;
    if (Finished) Events::BonusTaken_Call(MyType);
    engine::Log::Info("End");
    gameObject().SetActive(false);
}

int64_t BonusButton::AddBoostTime(BonusType type, float seconds) {
    GameController* gc = GameController::Instance();
    const engine::Clock& clock = engine::Clock::Current();
    // The timed boost's own bookkeeping: its end time, its task, its saved key.
    if (type == BonusType::Boost) {
        gc->AddRevenueBoostTime(seconds);
        // The controller keeps the end in local ticks, while the HUD is given Unix seconds, as for
        // Cups and Rush.
        return clock.LocalTicksToUnixSeconds(gc->RevenueBoostEnd());
    }
    gc->AddProductionBoostTime(seconds);
    return clock.LocalTicksToUnixSeconds(gc->ProductionBoostEnd());
}
