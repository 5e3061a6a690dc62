#pragma once
#include <cstdint>

#include "game/Controllers/Game/Event.h"
#include "game/Model/ResourceTypes.h"
#include "game/UI/BonusType.h"
#include "game/UI/WidgetType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

// The hub through which components tell each other what happened. Per event: Subscribe and
// Unsubscribe take (object, member function), e.g.
//     Events::LevelUp.Subscribe(this, &LevelNumber::ShowLevelNumber);
// or a free function; <Event>_Call raises it. Everything runs on the main thread.
class Events {
public:
    static constexpr Event<> Tap{"Tap"};
    static constexpr EventCall Tap_Call{Tap};

    static constexpr Event<> Swipe{"Swipe"};
    static constexpr EventCall Swipe_Call{Swipe};

    static constexpr Event<> CupFilled{"CupFilled"};
    static constexpr EventCall CupFilled_Call{CupFilled};

    static constexpr Event<> CupAppeared{"CupAppeared"};
    static constexpr EventCall CupAppeared_Call{CupAppeared};

    // The stage of the cup that started to ride.
    static constexpr Event<ResourceTypes> CupMovingStarted{"CupMovingStarted"};
    static constexpr EventCall CupMovingStarted_Call{CupMovingStarted};

    static constexpr Event<> LevelUp{"LevelUp"};
    static constexpr EventCall LevelUp_Call{LevelUp};

    static constexpr Event<> LevelReached{"LevelReached"};
    static constexpr EventCall LevelReached_Call{LevelReached};

    static constexpr Event<> StageUnlocked{"StageUnlocked"};
    static constexpr EventCall StageUnlocked_Call{StageUnlocked};

    static constexpr Event<> MoneyChanged{"MoneyChanged"};
    static constexpr EventCall MoneyChanged_Call{MoneyChanged};

    // widgetType, then Type: the widget's variant, or -1 for none; passed through as given.
    static constexpr Event<WidgetType, int32_t> ShowWidget{"ShowWidget"};
    static constexpr EventCall ShowWidget_Call{ShowWidget};

    static constexpr Event<> HideWidget{"HideWidget"};
    static constexpr EventCall HideWidget_Call{HideWidget};

    static constexpr Event<> InterstitialRequest{"InterstitialRequest"};
    static constexpr EventCall InterstitialRequest_Call{InterstitialRequest};

    static constexpr Event<> RewardedAdsRequest{"RewardedAdsRequest"};
    static constexpr EventCall RewardedAdsRequest_Call{RewardedAdsRequest};

    // result: the player earned the advert's reward.
    static constexpr Event<bool> RewardedAdsResult{"RewardedAdsResult"};
    static constexpr EventCall RewardedAdsResult_Call{RewardedAdsResult};

    static constexpr Event<> RewardedAdsLoaded{"RewardedAdsLoaded"};
    static constexpr EventCall RewardedAdsLoaded_Call{RewardedAdsLoaded};

    static constexpr Event<> BoostRevenue{"BoostRevenue"};
    static constexpr EventCall BoostRevenue_Call{BoostRevenue};

    static constexpr Event<> BoostProduction{"BoostProduction"};
    static constexpr EventCall BoostProduction_Call{BoostProduction};

    // The stage that is to turn its current cup into a bonus cup.
    static constexpr Event<ResourceTypes> CreateBonusCup{"CreateBonusCup"};
    static constexpr EventCall CreateBonusCup_Call{CreateBonusCup};

    // The bonus cup just created.
    static constexpr Event<engine::Handle<engine::GameObject>> BonusCupAppeared{"BonusCupAppeared"};
    static constexpr EventCall BonusCupAppeared_Call{BonusCupAppeared};

    static constexpr Event<> BonusCupPressed{"BonusCupPressed"};
    static constexpr EventCall BonusCupPressed_Call{BonusCupPressed};

    // The stage of a machine whose upgrade was just paid for.
    static constexpr Event<ResourceTypes> UpgradeBought{"UpgradeBought"};
    static constexpr EventCall UpgradeBought_Call{UpgradeBought};

    // A HUD bonus granted after its advert.
    static constexpr Event<BonusType> BonusTaken{"BonusTaken"};
    static constexpr EventCall BonusTaken_Call{BonusTaken};

    // A list with no raise operation of its own: machines subscribe to it directly and the rush
    // bonus raises it directly (StartRush.Raise()).
    static constexpr Event<> StartRush{"StartRush"};
};
