#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

engine::Handle<MarrowbyMore> MarrowbyMore::instance_;

MarrowbyMore* MarrowbyMore::Instance() { return instance_.Get(); }

void MarrowbyMore::Awake() {
    if (!instance_) instance_ = this;
}

void MarrowbyMore::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void MarrowbyMore::Hide() { gameObject().SetActive(false); }
