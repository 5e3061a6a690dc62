#include "game/UI/Toast.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The key of the scene's slot that remembers its toast.
const char ToastSlot = 0;

engine::Handle<Toast>* Slot(engine::Scene* scene, bool make) {
    if (!scene) return nullptr;
    if (!make) return scene->FindLocal<engine::Handle<Toast>>(&ToastSlot);
    return &scene->Local<engine::Handle<Toast>>(&ToastSlot, [] { return std::make_shared<engine::Handle<Toast>>(); });
}

}  // namespace

Toast* Toast::Current() {
    engine::Handle<Toast>* slot = Slot(engine::Scene::Current(), false);
    return slot ? slot->Get() : nullptr;
}

void Toast::Show(const std::string& text) {
    // Logged either way: a headless run or a bug report still tells what the player was told.
    engine::Log::Info("toast: " + text);
    if (Toast* toast = Current()) toast->Display(text);
}

void Toast::Awake() {
    if (engine::Handle<Toast>* slot = Slot(scene(), true)) *slot = this;
    if (label) labelAlpha_ = label->color().a;
    if (plate) plateAlpha_ = plate->color.a;
    // Built shown so that it is known before the first message; hidden until then.
    gameObject().SetActive(false);
}

void Toast::OnDestroy() {
    engine::Handle<Toast>* slot = Slot(scene(), false);
    if (slot && slot->Get() == this) slot->Reset();
}

void Toast::Display(const std::string& text) {
    if (label) label->SetText(text);
    SetAlpha(1);
    engine::GameObject& o = gameObject();
    // Hiding stops the fade of an earlier message; this one gets its full time.
    o.SetActive(false);
    o.SetAsLastSibling();
    o.SetActive(true);
    StartCoroutine(Fade());
}

engine::Task Toast::Fade() {
    co_await engine::WaitForSeconds(ShowSeconds);
    for (float t = 0; t < FadeSeconds; t += engine::Time::deltaTime()) {
        SetAlpha(1 - t / FadeSeconds);
        co_await engine::NextFrame();
    }
    gameObject().SetActive(false);
}

void Toast::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (label) {
        engine::Color c = label->color();
        c.a = labelAlpha_ * alpha;
        label->SetColor(c);
    }
    if (plate) plate->color.a = plateAlpha_ * alpha;
}
