#pragma once
#include <cstdint>
#include <string>

#include "game/UI/Widget.h"
#include "engine/core/Handle.h"

class BonusCupForAdsButton;
class BonusCupStandartButton;

// The reward offered for a tapped bonus cup: a share of the level goal that grows with the stage
// of the cup, shown on the coffee or the cake panel.
class BonusCupWidget : public engine::ComponentOf<BonusCupWidget, Widget> {
public:
    engine::Handle<engine::GameObject> CoffeeWindow;
    engine::Handle<engine::GameObject> CakeWindow;
    // 1-based stage of the bonus cup tapped last.
    int64_t LastBonusCupLine = 1;
    // The picture of the bonus cup tapped last, which the shown window takes; none until a tap.
    std::string LastBonusCupPicture;
    engine::Handle<BonusCupForAdsButton> forAdsButton;
    engine::Handle<BonusCupStandartButton> standartButton;
    uint64_t money = 0;

    // The widget of the scene, set at its creation; null when there is none.
    static BonusCupWidget* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // ID 0: a coffee cup; any other: a cake.
    void Show(int32_t ID) override;

private:
    static engine::Handle<BonusCupWidget> instance_;
};
