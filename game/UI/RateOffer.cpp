#include "game/UI/RateOffer.h"

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Quillmark/Libs/Saves/Variables/sbool.h"
#include "game/UI/PopupCheck.h"
#include "engine/core/Scene.h"

namespace {

using State = Quillmark::RateUs::RateUs::RateUsMessageState;

Quillmark::Saves::Variables::sbool AnsweredFlag() { return {RateOffer::AnsweredKey, false}; }

}  // namespace

void RateOffer::Start() { Events::LevelUp.Subscribe(this, &RateOffer::OnLevelUp); }

void RateOffer::OnDestroy() { Events::LevelUp.Unsubscribe(this, &RateOffer::OnLevelUp); }

void RateOffer::Show() {
    offered_ = true;
    Quillmark::RateUs::RateUs::Show(&RateOffer::OnAnswer);
}

bool RateOffer::Answered() { return AnsweredFlag().Value(); }

void RateOffer::OnAnswer(State state) {
    Quillmark::RateUs::RateUs::RateUsCallback(state);
    // The saved variable saves the store at once: a final answer survives a crash.
    if ((state == State::RATED || state == State::DECLINED) && !Answered()) AnsweredFlag().Value(true);
}

void RateOffer::OnLevelUp() {
    if (offered_ || Answered()) return;
    if (GameController::Instance()->Level() < MinLevel) return;
    // The level-up pop-up opens right after this event: the prompt waits for it.
    pending_ = true;
}

void RateOffer::Update() {
    if (!pending_ || OtherPopupOpen()) return;
    pending_ = false;
    // The settings' Rate entry may have shown it meanwhile.
    if (!offered_ && !Answered()) Show();
}

bool RateOffer::OtherPopupOpen() const {
    const engine::Scene* s = scene();
    return s && PopupCheck::AnyOpen(*s);
}
