/*
 * Declares a label component with one private redraw method, which also serves as its level-up
 * handler.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

// The HUD's "Level N" label.
class LevelNumber : public engine::ComponentOf<LevelNumber> {
public:
    engine::Handle<engine::Text> levelNumber;

    void Start() override;
    void OnDestroy() override;

private:
    void ShowLevelNumber();
};
