#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

// The cross-promotion widget on the screen. For now it only knows how to get out of the way: the
// level-up reward hides it.
class MarrowbyMore : public engine::ComponentOf<MarrowbyMore> {
public:
    // The first widget created; null when the scene has none.
    static MarrowbyMore* Instance();

    void Awake() override;
    void OnDestroy() override;

    void Hide();

private:
    static engine::Handle<MarrowbyMore> instance_;
};
