#pragma once
#include <cstdint>

#include "game/Model/BonusType.h"
#include "game/Model/ResourceTypes.h"
#include "game/Model/WidgetType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneSignal.h"

// The hub through which components tell each other what happened: one scene signal per event,
// declared here and nothing else. Per event: Subscribe and
// Unsubscribe take (object, member function), e.g.
//     Events::LevelUp.Subscribe(this, &LevelNumber::ShowLevelNumber);
// or a free function; <Event>_Call raises it. Everything runs on the main thread.
class Events {
public:
    static constexpr engine::SceneSignal<> Tap{"Tap"};
    static constexpr engine::SceneSignalCall Tap_Call{Tap};

    static constexpr engine::SceneSignal<> Swipe{"Swipe"};
    static constexpr engine::SceneSignalCall Swipe_Call{Swipe};

    static constexpr engine::SceneSignal<> CupFilled{"CupFilled"};
    static constexpr engine::SceneSignalCall CupFilled_Call{CupFilled};

    static constexpr engine::SceneSignal<> CupAppeared{"CupAppeared"};
    static constexpr engine::SceneSignalCall CupAppeared_Call{CupAppeared};

    // The stage of the cup that started to ride.
    static constexpr engine::SceneSignal<ResourceTypes> CupMovingStarted{"CupMovingStarted"};
    static constexpr engine::SceneSignalCall CupMovingStarted_Call{CupMovingStarted};

    static constexpr engine::SceneSignal<> LevelUp{"LevelUp"};
    static constexpr engine::SceneSignalCall LevelUp_Call{LevelUp};

    static constexpr engine::SceneSignal<> LevelReached{"LevelReached"};
    static constexpr engine::SceneSignalCall LevelReached_Call{LevelReached};

    static constexpr engine::SceneSignal<> StageUnlocked{"StageUnlocked"};
    static constexpr engine::SceneSignalCall StageUnlocked_Call{StageUnlocked};

    static constexpr engine::SceneSignal<> MoneyChanged{"MoneyChanged"};
    static constexpr engine::SceneSignalCall MoneyChanged_Call{MoneyChanged};

    // widgetType, then Type: the widget's variant, or -1 for none; passed through as given.
    static constexpr engine::SceneSignal<WidgetType, int32_t> ShowWidget{"ShowWidget"};
    static constexpr engine::SceneSignalCall ShowWidget_Call{ShowWidget};

    static constexpr engine::SceneSignal<> HideWidget{"HideWidget"};
    static constexpr engine::SceneSignalCall HideWidget_Call{HideWidget};

    static constexpr engine::SceneSignal<> InterstitialRequest{"InterstitialRequest"};
    static constexpr engine::SceneSignalCall InterstitialRequest_Call{InterstitialRequest};

    static constexpr engine::SceneSignal<> RewardedAdsRequest{"RewardedAdsRequest"};
    static constexpr engine::SceneSignalCall RewardedAdsRequest_Call{RewardedAdsRequest};

    // result: the player earned the advert's reward.
    static constexpr engine::SceneSignal<bool> RewardedAdsResult{"RewardedAdsResult"};
    static constexpr engine::SceneSignalCall RewardedAdsResult_Call{RewardedAdsResult};

    static constexpr engine::SceneSignal<> RewardedAdsLoaded{"RewardedAdsLoaded"};
    static constexpr engine::SceneSignalCall RewardedAdsLoaded_Call{RewardedAdsLoaded};

    static constexpr engine::SceneSignal<> BoostRevenue{"BoostRevenue"};
    static constexpr engine::SceneSignalCall BoostRevenue_Call{BoostRevenue};

    static constexpr engine::SceneSignal<> BoostProduction{"BoostProduction"};
    static constexpr engine::SceneSignalCall BoostProduction_Call{BoostProduction};

    // The stage that is to turn its current cup into a bonus cup.
    static constexpr engine::SceneSignal<ResourceTypes> CreateBonusCup{"CreateBonusCup"};
    static constexpr engine::SceneSignalCall CreateBonusCup_Call{CreateBonusCup};

    // The bonus cup just created.
    static constexpr engine::SceneSignal<engine::Handle<engine::GameObject>> BonusCupAppeared{"BonusCupAppeared"};
    static constexpr engine::SceneSignalCall BonusCupAppeared_Call{BonusCupAppeared};

    static constexpr engine::SceneSignal<> BonusCupPressed{"BonusCupPressed"};
    static constexpr engine::SceneSignalCall BonusCupPressed_Call{BonusCupPressed};

    // The stage of a machine whose upgrade was just paid for.
    static constexpr engine::SceneSignal<ResourceTypes> UpgradeBought{"UpgradeBought"};
    static constexpr engine::SceneSignalCall UpgradeBought_Call{UpgradeBought};

    // A HUD bonus granted after its advert.
    static constexpr engine::SceneSignal<BonusType> BonusTaken{"BonusTaken"};
    static constexpr engine::SceneSignalCall BonusTaken_Call{BonusTaken};

    // A list with no raise operation of its own: machines subscribe to it directly and the rush
    // bonus raises it directly (StartRush.Raise()).
    static constexpr engine::SceneSignal<> StartRush{"StartRush"};
};
