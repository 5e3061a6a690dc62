#pragma once
#include <string>

#include "game/Controllers/Game/PlayerPrefsNames.h"
#include "game/State/TimedBoosts.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/render/DrawList.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class GameController;

// A button that grants a timed boost for a rewarded advert: the first boost, then while that boost
// runs one extension (the second boost), after which it hides itself. It asks for the advert on the
// event bus and takes the one result that comes back; it is clickable while an advert is loaded.
// RevenueBoostButton and ProductionBoostButton say which boost.
class BoostButton : public engine::ComponentOf<BoostButton> {
public:
    // Which boost a button grants.
    struct Side {
        void (GameController::*addTime)(float);
        bool (GameController::*boosted)() const;
        TimedBoost TimedBoosts::*boost;
        PlayerPrefsNames startKey;
        PlayerPrefsNames secondKey;
        const char* labelPattern;   // "{0}": whole minutes
        const char* extendPattern;  // the hint while the boost runs; "{0}": whole minutes of the second boost
    };

    // Scene configuration: the boost lengths in seconds and the label colours.
    float firstBoostTime = 0;
    float secondBoostTime = 0;
    engine::Color _onTextColor{1, 1, 1, 1};
    engine::Color _offTextColor{1, 1, 1, 0.5f};

    engine::Handle<engine::Text> buttonText;
    // Says what a click does: the scene's text while no boost runs, the extension while one does.
    engine::Handle<engine::Text> hintText;
    engine::Handle<engine::Button> button;
    bool adsResponse = false;
    bool adsResult = false;
    // Built from the label pattern; nothing shows them (the label is the scene's).
    std::string firstBoostText;
    std::string secondBoostText;

    // Shows the button, clickable if an advert is loaded; a withdrawal found earlier is over.
    void SetActiveTrue();
    // Hides the button. Also the handler of its boost's ButtonWithdrawn.
    void SetActiveFalse();
    // The hint of the first boost (the scene's) and of the extension.
    void SetFirstBoostText();
    void SetSecondBoostText();

    void Awake() override;
    void Start() override;
    // The hint follows the boost: it starts and ends by the clock.
    void Update() override;
    void OnDestroy() override;

protected:
    BoostButton(const Side& side, float first, float second);
    // The click: asks for an advert unless one is already awaited.
    void RequestAdvert();

private:
    void EnableButton();
    void DisableButton();
    // Clickable exactly while an advert is loaded and none is awaited (its answer not yet in). Handler of RewardedAdsLoaded.
    void SetButtonState();
    void GetResult(bool result);
    void Reward();
    engine::Task AdvertTask();
    TimedBoost& Boost() const;

    const Side* side_ = nullptr;
    engine::TaskHandle _advert;
    // The scene's hint, kept before the first change.
    void KeepFirstHint();
    std::string firstHint_;
    bool firstHintKept_ = false;
    std::string extendHint_;
    bool extendShown_ = false;
};
