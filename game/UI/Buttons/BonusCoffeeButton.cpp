/*
 * Hands a tapped bonus cup over to the pop-up. The cup's stage and picture go into BonusCupWidget
 * first, then the event asks for the widget, and finally the cup is destroyed.
 */
#include "game/UI/Buttons/BonusCoffeeButton.h"

#include <stdexcept>

#include "game/Controllers/Coffee/BonusCupMotion.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/BonusCupWidget.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

void BonusCoffeeButton::Start() { coffeeParent = GetComponent<BonusCupMotion>(); }

void BonusCoffeeButton::OnPointerClick(engine::PointerEventData& /*eventData*/) { ShowBonusCoffeeWidget(); }

void BonusCoffeeButton::ShowBonusCoffeeWidget() {
    CoffeeMachine* machine = GetComponentInParent<CoffeeMachine>();
    if (!machine) throw std::logic_error("a bonus cup outside any stage was tapped");
    GameController::Instance()->RevenueBonusCup = static_cast<uint64_t>(machine->Revenue());
    Events::BonusCupPressed_Call();
    if (BonusCupWidget* widget = BonusCupWidget::Instance()) {
        widget->LastBonusCupLine = static_cast<int64_t>(machine->resourceType) + 1;
        for (const engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>(true)) {
            if (image->sprite.empty()) continue;
            widget->LastBonusCupPicture = image->sprite;
            break;
        }
    }
    Events::ShowWidget_Call(WidgetType::BonusCup, TypeBonusCup);
    // coffeeParent was found on this same object, so the button goes with the cup.
    scene()->Destroy(coffeeParent->gameObject());
}
