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

// One upgrade button of a machine: shows the price of the next upgrade and the parameter's level,
// and by its look whether the player can afford it. Costs, levels and the upgrade belong to the
// machine; money to the game controller.
class CoffeeMachineButton : public engine::ComponentOf<CoffeeMachineButton> {
public:
    // What the re-check on every paid cup reads, first after the component's own fields so it
    // shares one or two cache lines; the rest of the button is read only when its look changes.
    engine::Handle<CoffeeMachine> coffeeMachine;
    engine::Handle<PulsingButton> _pulsingButton;

private:
    enum class Look { None, Enabled, Disabled };
    Look lookShown_ = Look::None;

public:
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

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void LoadReferences();
    // UpdateCost, UpdateValue, CheckState in that order; for the scene to bind.
    void SetParameters();

protected:
    // The machine refreshes its buttons when it turns on.
    friend class CoffeeMachine;

    virtual void UpdateCost();
    virtual void UpdateValue();
    // Handler of MoneyChanged.
    virtual void CheckState();

    // The rule of the production, revenue and conveyor buttons: "MAX" and the disabled look at
    // level 100, otherwise the look that the money allows.
    void ApplyFullRule(int32_t level, int64_t price);
    void ShowEnabledLook();
    void ShowDisabledLook();
    // Money against a 64-bit price rounded to single precision, as the game compares them.
    static bool CanAfford(int64_t price);
    // The machine record of the stage; throws when the button is not bound to one.
    const Assets::Scripts::Model::CoffeeMachine& Record() const;
    // Refresh after the button's own upgrade.
    void AfterUpgrade();

private:
    void Bind();
};
