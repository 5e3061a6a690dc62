#pragma once
// What the benchmark programs share: a temp folder, a silent log, a prepared factory file.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services/Log.h"

namespace bench {

// A fresh folder under the system temp directory, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class NullLogSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

// The factory file text with every one of the 30 stages open at these levels.
inline std::string OpenFactoryText(int level) {
    const std::string l = std::to_string(level);
    std::string text = R"({"coffeeMachines":[)";
    for (int i = 0; i < 30; ++i) {
        if (i) text += ",";
        text += R"({"state":1,"resourceType":)" + std::to_string(i) + R"(,"revenueLevel":)" + l +
                R"(,"conveyorLevel":)" + l + R"(,"productionLevel":)" + l + R"(,"reloadLevel":1})";
    }
    return text + "]}";
}

}  // namespace bench
