#include "engine/services/HostServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

using engine::HostServices;

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvFixture : public ::testing::Test {
protected:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value. A second Set of XDG_DATA_HOME would
        // otherwise save "/xdg/data/" and TearDown would restore that.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // An empty optional means the variable was not set, which differs from set but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

using DataFolderTest = EnvFixture;

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    Set("HOME", "/home/barista/");
    Set("XDG_DATA_HOME", "/xdg/data/");
    EXPECT_EQ(HostServices::DefaultDataFolder(), "/xdg/data/crema-works");
    Set("XDG_DATA_HOME", "relative/data");   // ignored, as the XDG rules ask
    EXPECT_EQ(HostServices::DefaultDataFolder(), "/home/barista/.local/share/crema-works");
    Set("XDG_DATA_HOME", "");
    EXPECT_EQ(HostServices::DefaultDataFolder(), "/home/barista/.local/share/crema-works");
    Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(HostServices::DefaultDataFolder(), "/home/barista/.local/share/crema-works");
}

TEST(HostServicesTest, DataFolderHasNoTrailingSeparator) {
    const std::string original = HostServices::DataFolder();
    HostServices::SetDataFolder("/tmp/crema-data//");
    EXPECT_EQ(HostServices::DataFolder(), "/tmp/crema-data");
    // The checks above do not stop the test when they fail, so this restore still runs.
    HostServices::SetDataFolder(original);
}

TEST(HostServicesTest, AFolderReadStaysAsReadWhenAnotherIsSet) {
    // A loader on another thread may read the folder while the host sets it: what it read must be
    // its own copy, not the host's string changing under it.
    const std::string original = HostServices::DataFolder();
    HostServices::SetDataFolder("/tmp/crema-first");
    const std::string& read = HostServices::DataFolder();
    HostServices::SetDataFolder("/tmp/crema-second");
    EXPECT_EQ(read, "/tmp/crema-first");
    HostServices::SetDataFolder(original);
}

TEST(HostServicesTest, GameStartsOutsideDeveloperModeWithSoundOn) {
    EXPECT_FALSE(HostServices::DeveloperMode());
    EXPECT_FALSE(HostServices::SoundPaused());
}

}  // namespace
