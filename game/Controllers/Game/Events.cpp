/*
 * Forwards each _Call method to Raise on one subscriber list, handing over its arguments unchanged
 * and adding no check or state of its own. The lists are shared by the whole program, so a
 * subscription made in one test would still be there in the next; ResetForTests empties them
 * between runs.
 */
#include "Controllers/Game/Events.h"

#include <utility>

void Events::Tap_Call() { tap.Raise(); }
void Events::Swipe_Call() { swipe.Raise(); }
void Events::CupFilled_Call() { cupFilled.Raise(); }
void Events::CupAppeared_Call() { cupAppeared.Raise(); }
void Events::CupMovingStarted_Call(ResourceTypes type) { cupMovingStarted.Raise(type); }
void Events::LevelUp_Call() { levelUp.Raise(); }
void Events::LevelReached_Call() { levelReached.Raise(); }
void Events::StageUnlocked_Call() { stageUnlocked.Raise(); }
void Events::MoneyChanged_Call() { moneyChanged.Raise(); }
void Events::ShowWidget_Call(WidgetType widgetType, int32_t Type) { showWidget.Raise(widgetType, Type); }
void Events::HideWidget_Call() { hideWidget.Raise(); }
void Events::InterstitialRequest_Call() { interstitialRequest.Raise(); }
void Events::RewardedAdsRequest_Call() { rewardedAdsRequest.Raise(); }
void Events::RewardedAdsResult_Call(bool result) { rewardedAdsResult.Raise(result); }
void Events::RewardedAdsLoaded_Call() { rewardedAdsLoaded.Raise(); }
void Events::BoostRevenue_Call() { boostRevenue.Raise(); }
void Events::BoostProduction_Call() { boostProduction.Raise(); }
void Events::CreateBonusCup_Call(ResourceTypes resourceType) { createBonusCup.Raise(resourceType); }
// The handle is taken by value and moved into the raise, so bonusCup must not be read after that
// statement.
void Events::BonusCupAppeared_Call(engine::Handle<engine::GameObject> bonusCup) {
    bonusCupAppeared.Raise(std::move(bonusCup));
}
void Events::BonusCupPressed_Call() { bonusCupPressed.Raise(); }

// Each list is cleared by name, StartRush among them although no _Call here raises it. Nothing
// loops over the lists, so a new one keeps its subscribers across tests until it gets a line of
// its own here.
void Events::ResetForTests() {
    StartRush.Clear();
    tap.Clear();
    swipe.Clear();
    cupFilled.Clear();
    cupAppeared.Clear();
    cupMovingStarted.Clear();
    levelUp.Clear();
    levelReached.Clear();
    stageUnlocked.Clear();
    moneyChanged.Clear();
    showWidget.Clear();
    hideWidget.Clear();
    interstitialRequest.Clear();
    rewardedAdsRequest.Clear();
    rewardedAdsResult.Clear();
    rewardedAdsLoaded.Clear();
    boostRevenue.Clear();
    boostProduction.Clear();
    createBonusCup.Clear();
    bonusCupAppeared.Clear();
    bonusCupPressed.Clear();
}
