#include "app/web/WebGame.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/InputPlayer.h"
#include "app/InputScript.h"
#include "app/web/WebSaveTransfer.h"
#include "engine/services/Log.h"
#include "engine/ui/SceneDump.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebVideoSource.h"

namespace app {

namespace {

// The saves are made durable by the page, and handed over through it.
App::Embedding PageEmbedding(const Options& options, App& app, bool& saved) {
    App::Embedding e;
    e.oneThread = true;
    e.saved = [&saved] { saved = true; };
    e.saveTransfer = std::make_shared<WebSaveTransfer>(options.dataDir, [&app] { app.CommitSaves(); });
    return e;
}

}  // namespace

WebGame::WebGame(Options options) : app_(options, PageEmbedding(options, app_, saved_)) {}

bool WebGame::Begin() {
    const int rc = app_.Begin();
    if (rc != 0 || !app_.running()) {
        std::fprintf(stderr, "crema: the game could not start (%d)\n", rc);
        return false;
    }
    return true;
}

void WebGame::Frame() {
    // Stepped frames (a played script, a frame count) need not wait for the display: several run
    // in one display frame, within a share of it that keeps the page responsive.
    constexpr auto kBudget = std::chrono::milliseconds(10);
    constexpr int kMostSteps = 32;
    const auto start = std::chrono::steady_clock::now();
    try {
        int steps = 0;
        // Stepped frames wait for their requests' answers, as the desktop's do within the frame:
        // the browser delivers them between display frames. So for a video the browser is still
        // reading, which the desktop opens within the frame.
        while (!app_.waitingForAnswers() && !(app_.fixedSteps() && platform::WebVideoSource::Loading())) {
            app_.Step();
            if (!app_.running() || !app_.fixedSteps() || ++steps >= kMostSteps ||
                std::chrono::steady_clock::now() - start >= kBudget) {
                break;
            }
        }
    } catch (const std::exception& e) {
        // The page cannot exit as the desktop run does: the frames stop, the reason is told.
        std::fprintf(stderr, "crema: %s\n", e.what());
        app_.End(1);
    }
    WriteOut();
}

void WebGame::PageHidden(bool hidden) {
    app_.SetPaused(hidden);
    // No frame may follow a hidden page: its save is written out now.
    WriteOut();
}

void WebGame::WriteOut() {
    if (!saved_) return;
    saved_ = false;
    platform::WebStorage::WriteOut();
}

std::string WebGame::Dump() {
    const std::string path = "/tmp/crema-dump.json";
    engine::SceneDump::WriteFile(app_.scene(), path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return text.str();
}

std::string WebGame::Play(const std::string& text) {
    const std::string name = "play-" + std::to_string(++plays_);
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, name, script, error)) return error;
    try {
        app_.Play(std::move(script), name);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace app
