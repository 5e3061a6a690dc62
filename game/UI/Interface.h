#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/Quillmark/Libs/Saves/Variables/sint.h"
#include "game/Quillmark/Libs/Saves/Variables/slong.h"
#include "game/UI/BonusTimer.h"
#include "game/Model/BonusType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/IDumpFields.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine
class BonusButton;

// A bonus's timer and its offer button.
struct BonusPreset {
    engine::Handle<BonusTimer> Timer;
    engine::Handle<BonusButton> Button;
};

// Picture and name of one status.
struct StatusPreset {
    std::string MySprite;
    std::string MyText;
};

// The HUD controller: the player's status (picture, name, progress to the next one, the window
// that announces a new one), the random bonus offers, and the bonus timers, where the floor asks
// which bonus runs.
class Interface : public engine::ComponentOf<Interface>, public engine::IDumpFields {
public:
    static constexpr int32_t BonusCupsTime = 30;
    static constexpr int32_t BonusBoostTime = 120;
    static constexpr int32_t BonusRushTime = 30;
    static constexpr int32_t BonusSpeedTime = 120;
    static constexpr float BonusProductionMult = 1.8f;
    static constexpr float BonusSpeedMult = 1.8f;
    // The levels at which statuses 1 to 9 begin.
    static constexpr std::array<int32_t, 9> allStatusParts{3, 5, 7, 10, 15, 25, 40, 60, 110};

    engine::Handle<engine::Animator> StatusWindow;
    engine::Handle<engine::Image> StatusPanel;
    engine::Handle<engine::Image> StatusProgress;
    engine::Handle<engine::GameObject> StatusHandRoot;
    std::vector<engine::Handle<engine::GameObject>> RightStatusObjects;
    std::vector<engine::Handle<engine::GameObject>> LeftStatusObjects;
    std::array<StatusPreset, 10> StatusSprites;
    engine::Handle<engine::Text> StatusLabel;
    engine::Handle<engine::Text> FakeStatusLabel;
    engine::Handle<engine::Image> FakeStatusPanel;
    engine::Handle<engine::Text> StatusWindowLabel;
    // Names the next status and its level beside its picture; optional.
    engine::Handle<engine::Text> NextStatusLabel;

    BonusPreset BonusCups, BonusBoost, BonusRush, BonusSpeed;

    Quillmark::Saves::Variables::sint lastStatus{"LastStatus", -1};

    // The HUD whose Awake ran last, while it lives; null otherwise. Asked by every riding cup on
    // every frame: answered inline.
    static Interface* Instance() { return current_ && !current_->IsDestroyed() ? current_ : nullptr; }
    ~Interface() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The status of the level on the HUD; a status reached for the first time opens the window.
    void DrawStatus();
    // Progress towards the next status; stands still while a level-up waits.
    void DrawStatusProgress();
    void OpenStatusWindow();
    void CloseStatusWindow();
    bool StatusWindowOpen() const;

    // Starts the timer of that bonus (EndTime in Unix seconds); a rush also calls StartRush.
    void StartBonusLogic(BonusType Type, int64_t EndTime);

    const BonusPreset& Preset(BonusType type) const;
    // Whether that bonus runs, as the scene's Bonuses say; false without the HUD. The rules ask
    // the Bonuses themselves.
    static bool IsBonusActive(BonusType type);
    // The status index of a level: how many status levels it has reached.
    static int32_t StatusOf(int32_t level);
    // "Next: Barista\nat level 7" for status s, "Top status reached" at the last.
    std::string NextStatusText(int32_t s) const;

    // The bonus on offer now, if any.
    std::optional<BonusType> Offer() const;
    // "status" (the index shown) and "offer" (the bonus type's name, or "none").
    void AddDumpFields(nlohmann::json& entry) const override;

private:
    // The preset of that bonus; null for a value that names none.
    const BonusPreset* FindPreset(BonusType type) const {
        switch (type) {
            case BonusType::Cups: return &BonusCups;
            case BonusType::Boost: return &BonusBoost;
            case BonusType::Rush: return &BonusRush;
            case BonusType::Speed: return &BonusSpeed;
        }
        return nullptr;
    }
    engine::Task BonusGenerator();
    // The rules' request to show a bonus: the timer of its preset, if the HUD has one, starts it.
    void OnShowBonus(BonusType type, int64_t endTime);
    // The saved lastStatus; a value that indexes no status level reads as -1, logged once.
    int32_t LastStatus();
    // A saved end time of a bonus lasting `length` seconds; one that cannot be a real end (not a
    // number, negative, or further ahead than the bonus lasts) reads as 0 with a log line.
    static int64_t ReadEndTime(const Quillmark::Saves::Variables::slong& variable, const char* key,
                               int32_t length, int64_t now);

    // Cleared by the destructor and by OnDestroy, so it never points at freed memory.
    static Interface* current_;
    int32_t shownStatus_ = 0;
    bool lastStatusLogged_ = false;
};

// Escape (the back key) closes the status window it sits on.
class StatusWindowCloser : public engine::ComponentOf<StatusWindowCloser>, public engine::ICancelHandler {
public:
    void OnCancel() override;
};
