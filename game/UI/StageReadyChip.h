#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine
class UnlockStageButton;

// Keeps a stage that can be opened in sight: while the first stage whose unlock button (by level)
// is clickable lies outside the floor's view, `chip` shows at the edge of the floor it lies
// beyond, naming the stage, and a click on it scrolls the floor to the stage. It goes when the
// stage is in view or opened.
class StageReadyChip : public engine::ComponentOf<StageReadyChip> {
public:
    engine::Handle<engine::ScrollRect> scroll;
    engine::Handle<engine::GameObject> chip;
    engine::Handle<engine::Text> label;

    void Start() override;
    void LateUpdate() override;

    // Click of the chip: the ready stage's unlock button comes to the middle of the view, as far
    // as the floor scrolls.
    void ScrollToStage();

private:
    // The first stage ready to be opened, or null.
    UnlockStageButton* Ready() const;
    void Show(int stage, bool below);
    void Hide();

    std::vector<engine::Handle<UnlockStageButton>> unlocks_;
    int shownStage_ = 0;
    bool shownBelow_ = false;
};
