#pragma once
#include <cstdint>

#include "game/Quillmark/Libs/RateUs/RateUs.h"
#include "engine/core/GameObject.h"

// When the game asks for a rating by itself: after a level-up that reaches level MinLevel or more,
// once a run at most, and never again once the player rated or declined ("Later" asks again in a
// later run). The settings' Rate entry shows the same prompt; a prompt shown either way counts as
// this run's.
class RateOffer : public engine::ComponentOf<RateOffer> {
public:
    static constexpr int32_t MinLevel = 5;
    // 1 once the player rated or declined.
    static constexpr const char* AnsweredKey = "RateUsAnswered";

    void Start() override;
    void OnDestroy() override;

    // Shows the prompt now.
    void Show();
    bool OfferedThisRun() const { return offered_; }
    static bool Answered();

    // The prompt's answer handler: the kit's log line, and the answer kept when it is final.
    static void OnAnswer(Quillmark::RateUs::RateUs::RateUsMessageState state);

private:
    void OnLevelUp();
    bool offered_ = false;
};
