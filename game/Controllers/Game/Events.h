#pragma once
#include <cstdint>

#include "Controllers/Game/EventList.h"
#include "Model/ResourceTypes.h"
#include "UI/WidgetType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

// The hub through which components tell each other what happened. Per event: Subscribe<Event> and
// Unsubscribe<Event> take (object, member function), e.g.
//     Events::SubscribeLevelUp(this, &LevelNumber::ShowLevelNumber);
// or a free function; <Event>_Call raises it. Everything runs on the main thread.
class Events {
public:
    template <class... H> static void SubscribeTap(H... h) { tap.Subscribe(h...); }
    template <class... H> static void UnsubscribeTap(H... h) { tap.Unsubscribe(h...); }
    static void Tap_Call();

    template <class... H> static void SubscribeSwipe(H... h) { swipe.Subscribe(h...); }
    template <class... H> static void UnsubscribeSwipe(H... h) { swipe.Unsubscribe(h...); }
    static void Swipe_Call();

    template <class... H> static void SubscribeCupFilled(H... h) { cupFilled.Subscribe(h...); }
    template <class... H> static void UnsubscribeCupFilled(H... h) { cupFilled.Unsubscribe(h...); }
    static void CupFilled_Call();

    template <class... H> static void SubscribeCupAppeared(H... h) { cupAppeared.Subscribe(h...); }
    template <class... H> static void UnsubscribeCupAppeared(H... h) { cupAppeared.Unsubscribe(h...); }
    static void CupAppeared_Call();

    // The stage of the cup that started to ride.
    template <class... H> static void SubscribeCupMovingStarted(H... h) { cupMovingStarted.Subscribe(h...); }
    template <class... H> static void UnsubscribeCupMovingStarted(H... h) { cupMovingStarted.Unsubscribe(h...); }
    static void CupMovingStarted_Call(ResourceTypes type);

    template <class... H> static void SubscribeLevelUp(H... h) { levelUp.Subscribe(h...); }
    template <class... H> static void UnsubscribeLevelUp(H... h) { levelUp.Unsubscribe(h...); }
    static void LevelUp_Call();

    template <class... H> static void SubscribeLevelReached(H... h) { levelReached.Subscribe(h...); }
    template <class... H> static void UnsubscribeLevelReached(H... h) { levelReached.Unsubscribe(h...); }
    static void LevelReached_Call();

    template <class... H> static void SubscribeStageUnlocked(H... h) { stageUnlocked.Subscribe(h...); }
    template <class... H> static void UnsubscribeStageUnlocked(H... h) { stageUnlocked.Unsubscribe(h...); }
    static void StageUnlocked_Call();

    template <class... H> static void SubscribeMoneyChanged(H... h) { moneyChanged.Subscribe(h...); }
    template <class... H> static void UnsubscribeMoneyChanged(H... h) { moneyChanged.Unsubscribe(h...); }
    static void MoneyChanged_Call();

    // Type: the widget's variant, or -1 for none; passed through as given.
    template <class... H> static void SubscribeShowWidget(H... h) { showWidget.Subscribe(h...); }
    template <class... H> static void UnsubscribeShowWidget(H... h) { showWidget.Unsubscribe(h...); }
    static void ShowWidget_Call(WidgetType widgetType, int32_t Type);

    template <class... H> static void SubscribeHideWidget(H... h) { hideWidget.Subscribe(h...); }
    template <class... H> static void UnsubscribeHideWidget(H... h) { hideWidget.Unsubscribe(h...); }
    static void HideWidget_Call();

    template <class... H> static void SubscribeInterstitialRequest(H... h) { interstitialRequest.Subscribe(h...); }
    template <class... H> static void UnsubscribeInterstitialRequest(H... h) { interstitialRequest.Unsubscribe(h...); }
    static void InterstitialRequest_Call();

    template <class... H> static void SubscribeRewardedAdsRequest(H... h) { rewardedAdsRequest.Subscribe(h...); }
    template <class... H> static void UnsubscribeRewardedAdsRequest(H... h) { rewardedAdsRequest.Unsubscribe(h...); }
    static void RewardedAdsRequest_Call();

    // result: the player earned the advert's reward.
    template <class... H> static void SubscribeRewardedAdsResult(H... h) { rewardedAdsResult.Subscribe(h...); }
    template <class... H> static void UnsubscribeRewardedAdsResult(H... h) { rewardedAdsResult.Unsubscribe(h...); }
    static void RewardedAdsResult_Call(bool result);

    template <class... H> static void SubscribeRewardedAdsLoaded(H... h) { rewardedAdsLoaded.Subscribe(h...); }
    template <class... H> static void UnsubscribeRewardedAdsLoaded(H... h) { rewardedAdsLoaded.Unsubscribe(h...); }
    static void RewardedAdsLoaded_Call();

    template <class... H> static void SubscribeBoostRevenue(H... h) { boostRevenue.Subscribe(h...); }
    template <class... H> static void UnsubscribeBoostRevenue(H... h) { boostRevenue.Unsubscribe(h...); }
    static void BoostRevenue_Call();

    template <class... H> static void SubscribeBoostProduction(H... h) { boostProduction.Subscribe(h...); }
    template <class... H> static void UnsubscribeBoostProduction(H... h) { boostProduction.Unsubscribe(h...); }
    static void BoostProduction_Call();

    // The stage that is to turn its current cup into a bonus cup.
    template <class... H> static void SubscribeCreateBonusCup(H... h) { createBonusCup.Subscribe(h...); }
    template <class... H> static void UnsubscribeCreateBonusCup(H... h) { createBonusCup.Unsubscribe(h...); }
    static void CreateBonusCup_Call(ResourceTypes resourceType);

    // The bonus cup just created.
    template <class... H> static void SubscribeBonusCupAppeared(H... h) { bonusCupAppeared.Subscribe(h...); }
    template <class... H> static void UnsubscribeBonusCupAppeared(H... h) { bonusCupAppeared.Unsubscribe(h...); }
    static void BonusCupAppeared_Call(engine::Handle<engine::GameObject> bonusCup);

    template <class... H> static void SubscribeBonusCupPressed(H... h) { bonusCupPressed.Subscribe(h...); }
    template <class... H> static void UnsubscribeBonusCupPressed(H... h) { bonusCupPressed.Unsubscribe(h...); }
    static void BonusCupPressed_Call();

    // A public list with no operations of its own: machines subscribe to it directly and the rush
    // bonus raises it directly (StartRush.Raise()).
    static inline EventList<> StartRush{"StartRush"};

    // Tests only: empties every list.
    static void ResetForTests();

private:
    static inline EventList<> tap{"Tap"};
    static inline EventList<> swipe{"Swipe"};
    static inline EventList<> cupFilled{"CupFilled"};
    static inline EventList<> cupAppeared{"CupAppeared"};
    static inline EventList<ResourceTypes> cupMovingStarted{"CupMovingStarted"};
    static inline EventList<> levelUp{"LevelUp"};
    static inline EventList<> levelReached{"LevelReached"};
    static inline EventList<> stageUnlocked{"StageUnlocked"};
    static inline EventList<> moneyChanged{"MoneyChanged"};
    static inline EventList<WidgetType, int32_t> showWidget{"ShowWidget"};
    static inline EventList<> hideWidget{"HideWidget"};
    static inline EventList<> interstitialRequest{"InterstitialRequest"};
    static inline EventList<> rewardedAdsRequest{"RewardedAdsRequest"};
    static inline EventList<bool> rewardedAdsResult{"RewardedAdsResult"};
    static inline EventList<> rewardedAdsLoaded{"RewardedAdsLoaded"};
    static inline EventList<> boostRevenue{"BoostRevenue"};
    static inline EventList<> boostProduction{"BoostProduction"};
    static inline EventList<ResourceTypes> createBonusCup{"CreateBonusCup"};
    static inline EventList<engine::Handle<engine::GameObject>> bonusCupAppeared{"BonusCupAppeared"};
    static inline EventList<> bonusCupPressed{"BonusCupPressed"};
};
