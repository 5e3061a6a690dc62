#pragma once
#include <cstdint>
#include <functional>

namespace Quillmark::RateUs {

// Asks the player to rate the game in the store, in the rate dialog (RateDialog).
class RateUs {
public:
    enum class RateUsMessageState : int32_t { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };
    using Callback = std::function<void(RateUsMessageState)>;

    static constexpr const char* Title = "Like this game?";
    static constexpr const char* Message = "Please rate to support future updates!";
    static constexpr const char* RateLabel = "Rate app";
    static constexpr const char* LaterLabel = "Later";
    static constexpr const char* DeclineLabel = "No, thanks";

    // Shows a dialog and adds Callback (RateUsCallback when empty) to the dialog's answer
    // handlers, which are never removed: after n calls every answer runs n handlers.
    static void Show(Callback callback = nullptr);
    // Logs which button was pressed, for the three answers of the dialog.
    static void RateUsCallback(RateUsMessageState state);
};

}  // namespace Quillmark::RateUs
