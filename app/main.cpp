/*
 * Tunes malloc, parses the options and runs the App. The exit status is 2 for a bad command line,
 * 1 for a standard exception, otherwise Run's result.
 */
#include <cstdio>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/MallocTuning.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::MallocTuning::Apply();
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc - 1, argv + 1, options, error)) {
        std::fprintf(stderr, "crema: %s (try --help)\n", error.c_str());
        return 2;
    }
    try {
        return app::App(options).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crema: %s\n", e.what());
        return 1;
    }
}
