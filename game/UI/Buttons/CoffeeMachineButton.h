#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Assets::Scripts::Model {
struct CoffeeMachine;
}
class CoffeeMachine;
class PulsingButton;
struct StageState;
class Wallet;

// One upgrade button of a machine: shows the price of the next upgrade and the parameter's level,
// and by its look whether the player can afford it. Costs, levels and the upgrade belong to the
// machine; the money and whether a price changed since its last answer, the scene's Wallet.
class CoffeeMachineButton : public engine::ComponentOf<CoffeeMachineButton> {
private:
    // What the re-check on every paid cup reads, first after the component's own fields so it
    // shares their cache line: the answer of the last full re-check, affordable at money >=
    // affordAt_ (never when !payable_). While nothing else changed (stale_ false, and the prices at
    // the wallet's revision the answer was made at), a paid cup that leaves the answer as it was
    // changes nothing on the button, so the re-check stops there.
    bool stale_ = true;
    bool payable_ = false;
    bool affordable_ = false;
    float affordAt_ = 0;
    const Wallet* wallet_ = nullptr;   // the scene's money and price revision, once references are loaded
    uint64_t seenRevision_ = 0;
    enum class Look { None, Enabled, Disabled };
    Look lookShown_ = Look::None;

public:
    engine::Handle<CoffeeMachine> coffeeMachine;
    engine::Handle<PulsingButton> _pulsingButton;

    // Scene configuration.
    engine::Color clrOn;          // value text while affordable
    engine::Color clrOff;
    engine::Color buttonTextOn;   // cost text while affordable
    engine::Color buttonTextOff;
    std::string iconOn;
    std::string iconOff;

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> cost;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> value;   // set by the scene, never looked up

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void LoadReferences();
    // The next money re-check runs in full (the pulse was changed by someone else).
    void Invalidate() { stale_ = true; }
    // UpdateCost, UpdateValue, CheckState in that order; for the scene to bind.
    void SetParameters();

    // What the next level of the button's upgrade brings, for its tip: the parameter's name, its
    // figure now and after the upgrade, and the price; `top` when no level is left to buy.
    struct Improvement {
        std::string stat;
        std::string now;
        std::string next;
        int64_t price = 0;
        bool top = false;
    };
    virtual Improvement NextImprovement() const;

protected:
    virtual void UpdateCost();
    virtual void UpdateValue();
    // The full re-check; also run directly after an upgrade and when the machine turns on.
    virtual void CheckState();

    // The rule of the production, revenue and conveyor buttons: "MAX" and the disabled look at
    // level 100, otherwise the look that the money allows.
    void ApplyFullRule(int32_t level, int64_t price);
    // The look that the money allows at this price, remembered for the next MoneyChanged.
    void ApplyMoneyRule(int64_t price);
    void ShowEnabledLook();
    void ShowDisabledLook();
    // Money against a 64-bit price rounded to single precision, as the game compares them.
    bool CanAfford(int64_t price) const;
    // The machine record of the stage; throws when the button is not bound to one.
    const Assets::Scripts::Model::CoffeeMachine& Record() const;
    // Refresh after the button's own upgrade.
    void AfterUpgrade();

private:
    void Bind();
    // Handler of the stage's TurnedOn: the references, cost, value and look afresh.
    void OnMachineTurnedOn();
    StageState* turnOnHeard_ = nullptr;
    // Handler of MoneyChanged: the full re-check unless its answer is known to be unchanged.
    void OnMoneyChanged();
    void Remember(bool payable, float affordAt, bool affordable);
};
