/*
 * Shows the rate pop-up and passes the player's choice to handlers kept with the running scene.
 * Create copies the template under the canvas and fills in the texts, while Awake binds each
 * button to an index. A click brings that index to Answer, which closes the dialog, opens the
 * store page for a Rate answer and then runs the handlers. appLink is read only at that point, so
 * it can be set on the dialog that Create returns.
 */
#include "game/Quillmark/Libs/RateUs/RateDialog.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "game/UI/StorePage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Quillmark::RateUs {

namespace {

using State = RateUs::RateUsMessageState;
using Handlers = std::vector<RateUs::Callback>;

// Only the address matters: it identifies the handler list among the scene's local data, and the
// value is never read.
const int handlersKey = 0;

Handlers* FindHandlers() {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->FindLocal<Handlers>(&handlersKey) : nullptr;
}

engine::Scene& RunningScene() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::runtime_error("RateDialog: no running scene");
    return *scene;
}

}  // namespace

void RateDialog::AddHandler(RateUs::Callback handler) {
    RunningScene().Local<Handlers>(&handlersKey, [] { return std::make_shared<Handlers>(); }).push_back(std::move(handler));
}

RateDialog& RateDialog::Create(const std::string& title, const std::string& message, const std::string& rate,
                               const std::string& later, const std::string& decline) {
    engine::Scene& scene = RunningScene();
    const engine::GameObject* original = engine::Resources::Load(TemplatePath);
    // Checked on the template before anything is instantiated, so a failure leaves no stray object
    // in the scene.
    if (!original || !original->GetComponent<RateDialog>()) {
        throw std::runtime_error(std::string("RateDialog: no template ") + TemplatePath);
    }
    auto* canvas = scene.FindObjectOfType<engine::Canvas>();
    if (!canvas) throw std::runtime_error("RateDialog: no canvas");
    // Instantiated as the canvas's last child: drawn over everything, and first to take clicks.
    engine::GameObject& o = scene.Instantiate(*original, &canvas->gameObject());
    auto& dialog = *o.GetComponent<RateDialog>();
    dialog.SetLabel("Panel/Title", title);
    dialog.SetLabel("Panel/Message", message);
    dialog.SetLabel("Panel/Rate/Label", rate);
    dialog.SetLabel("Panel/Later/Label", later);
    dialog.SetLabel("Panel/Decline/Label", decline);
    return dialog;
}

void RateDialog::Awake() {
    Bind(RatePath, 0);
    Bind(LaterPath, 1);
    Bind(DeclinePath, 2);
}

void RateDialog::Bind(const char* path, int index) {
    engine::GameObject* o = gameObject().Find(path);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    // The template may leave a button out; that answer then simply cannot be given.
    if (!button) return;
    engine::Handle<RateDialog> self(this);
    button->onClick.AddListener([self, index] { self->Answer(index); });
}

void RateDialog::SetLabel(const char* path, const std::string& text) {
    engine::GameObject* o = gameObject().Find(path);
    if (auto* label = o ? o->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

void RateDialog::Answer(int index) {
    // One answer per dialog, however fast the taps come.
    if (gameObject().IsDestroyed() || !gameObject().activeSelf()) return;
    // Closing comes first: it deactivates the object, so a second tap, or a handler that calls
    // Answer again, stops at the check above.
    Close();
    const Handlers* found = FindHandlers();
    if (!found || found->empty()) return;
    State state;
    switch (index) {
        case 0: state = State::RATED; break;
        case 1: state = State::REMIND; break;
        case 2: state = State::DECLINED; break;
        // The dialog is already closed here, but no handler hears of the unknown index.
        default: return;
    }
    if (state == State::RATED) StorePage::Open(appLink);
    // A copy: a handler may show another dialog, which adds a handler.
    const Handlers handlers = *found;
    // A handler added during this loop goes into the stored list, not the copy, so it first hears
    // the next answer.
    for (const auto& handler : handlers) {
        if (handler) handler(state);
    }
}

void RateDialog::OnCancel() { Close(); }

void RateDialog::Close() {
    gameObject().SetActive(false);
    if (engine::Scene* scene = gameObject().scene()) scene->Destroy(gameObject());
}

}  // namespace Quillmark::RateUs
