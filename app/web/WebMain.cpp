// The web page's entry: the page's options (from its query string) as the desktop's command
// line, the data folder on IndexedDB, and the browser driving the frames.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/web/WebGame.h"
#include "app/web/WebSaveTransfer.h"
#include "engine/services/Clock.h"
#include "platform/web/WebStorage.h"

namespace {

char* Copy(const std::string& text) {
    char* p = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

void Frame(void* game) { static_cast<app::WebGame*>(game)->Frame(); }

}  // namespace

extern "C" {

// Brings in the page helpers SDL's audio calls (platform/web/library.js).
void crema_web_audio_helpers();

EMSCRIPTEN_KEEPALIVE char* crema_dump(app::WebGame* game) { return Copy(game->Dump()); }
EMSCRIPTEN_KEEPALIVE char* crema_play(app::WebGame* game, const char* text) { return Copy(game->Play(text)); }
EMSCRIPTEN_KEEPALIVE void crema_page_hidden(app::WebGame* game, int hidden) { game->PageHidden(hidden != 0); }
EMSCRIPTEN_KEEPALIVE double crema_frame(app::WebGame* game) { return static_cast<double>(game->frame()); }
EMSCRIPTEN_KEEPALIVE int crema_running(app::WebGame* game) { return game->running() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int crema_playing(app::WebGame* game) { return game->playing() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE char* crema_save_picked(app::WebSaveTransfer* transfer, const char* path) {
    return Copy(transfer->Picked(path));
}

}  // extern "C"

int main(int argc, char** argv) {
    crema_web_audio_helpers();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The saves live where the page mounted IndexedDB.
    args.insert(args.end(), {"--data-dir", "/data"});
    app::Options options;
    std::string error;
    if (!app::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "crema: %s\n", error.c_str());
        return 2;
    }
    // Under node: a headless run from start to end, as the desktop's.
    if (options.headless) {
        const int rc = app::App(options).Run();
        std::fflush(stdout);
        std::fflush(stderr);
        emscripten_force_exit(rc);
        return rc;
    }
    // An archive the player picked before the reload goes in place before the saves are opened.
    const int64_t now = options.clockTicks ? *options.clockTicks : engine::Clock::Current().NowLocalTicks();
    if (app::WebSaveTransfer::ImportPending(options.dataDir, now)) platform::WebStorage::WriteOut();
    // The page lives as long as the game: nothing ends it but closing the page.
    auto* game = new app::WebGame(options);
    if (!game->Begin()) return 1;
    EM_ASM({ Module.cremaStarted($0); }, game);
    emscripten_set_main_loop_arg(Frame, game, 0, 1);
    return 0;
}
