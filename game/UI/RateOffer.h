#pragma once
#include <cstdint>

#include "game/Quillmark/Libs/RateUs/RateUs.h"
#include "engine/core/GameObject.h"

// When the game asks for a rating by itself: after a level-up that reaches level MinLevel or more,
// as soon as no other pop-up is open (the level-up reward taken, the status window closed), once a
// run at most, and never again once the player rated or declined ("Later" asks again in a
// later run). The settings' Rate entry shows the same prompt; a prompt shown either way counts as
// this run's.
class RateOffer : public engine::ComponentOf<RateOffer> {
public:
    static constexpr int32_t MinLevel = 5;
    // 1 once the player rated or declined.
    static constexpr const char* AnsweredKey = "RateUsAnswered";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the prompt now.
    void Show();
    bool OfferedThisRun() const { return offered_; }
    // A level-up asked for the prompt, which waits for the other pop-ups to close.
    bool Pending() const { return pending_; }
    static bool Answered();

    // The prompt's answer handler: the kit's log line, and the answer kept when it is final.
    static void OnAnswer(Quillmark::RateUs::RateUs::RateUsMessageState state);

private:
    void OnLevelUp();
    // A pop-up of the game, or an advert, is on screen.
    bool OtherPopupOpen() const;
    bool offered_ = false;
    bool pending_ = false;
};
