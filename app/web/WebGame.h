#pragma once
#include <string>

#include "app/App.h"
#include "app/Options.h"

namespace app {

// The game on a web page: the browser calls Frame once a display frame; every save is written
// out to IndexedDB at the end of its frame (the factory file follows the store's commit within
// it), and at once when the page is hidden, which pauses the game as minimising does.
class WebGame {
public:
    explicit WebGame(Options options);

    // Everything before the first frame; false (told on the console) when the game cannot start.
    bool Begin();
    void Frame();
    void PageHidden(bool hidden);

    // The scene dump's JSON, as --dump writes it.
    std::string Dump();
    // Plays an input file's commands from the next frame on; "" or the reason it cannot.
    std::string Play(const std::string& text);
    int64_t frame() const { return app_.frame(); }
    bool running() const { return app_.running(); }
    bool playing() const { return app_.playing(); }

private:
    void WriteOut();

    App app_;
    bool saved_ = false;   // a save since the folder was last written out
    int plays_ = 0;
};

}  // namespace app
