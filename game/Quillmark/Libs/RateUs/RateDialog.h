#pragma once
#include <string>

#include "game/Quillmark/Libs/RateUs/RateUs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandlers.h"

namespace Quillmark::RateUs {

// The rate dialog, in our own UI instead of the phone's native one: a modal pop-up made from the
// template TemplatePath as the last child of the canvas. Its look is the scene's; the template's
// root carries this component and may hold, by name, "Panel/Title", "Panel/Message" and the
// buttons "Panel/Rate", "Panel/Later", "Panel/Decline", each with a "Label" text.
//
// The answer handlers are one list for the whole run of the scene. An answer runs them all:
// Rate (0) first opens the app link's store page, then reports RATED; Later (1) REMIND; Decline
// (2) DECLINED; another index reports nothing. After any answer the dialog goes. The back key
// closes it without an answer, as it dismisses a native dialog.
class RateDialog : public engine::ComponentOf<RateDialog>, public engine::ICancelHandler {
public:
    static constexpr const char* TemplatePath = "Kit/RateDialog";
    static constexpr const char* RatePath = "Panel/Rate";
    static constexpr const char* LaterPath = "Panel/Later";
    static constexpr const char* DeclinePath = "Panel/Decline";

    std::string appLink;

    static void AddHandler(RateUs::Callback handler);
    // Instantiates the template on top of the canvas with these texts. Throws std::runtime_error
    // without a template or a canvas.
    static RateDialog& Create(const std::string& title, const std::string& message, const std::string& rate,
                              const std::string& later, const std::string& decline);

    void Awake() override;
    void Answer(int index);
    void OnCancel() override;

private:
    void Bind(const char* path, int index);
    void SetLabel(const char* path, const std::string& text);
    void Close();
};

}  // namespace Quillmark::RateUs
