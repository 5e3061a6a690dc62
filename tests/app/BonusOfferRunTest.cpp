// Headless runs of the real game with two stages open: the random bonus offer comes within 40
// seconds while the services answer, and never while the host finds them unreachable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessRunTest.h"
#include "../platform/LoopbackServer.h"
#include "engine/services/KeyValueStore.h"

namespace {

class BonusOfferRunTest : public apptest::HeadlessRunTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data);
        std::ofstream(data + "/CoffeeFactory")
            << R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1},)"
            << R"({"state":1,"resourceType":1,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]})";
    }
    // The offer in the dump after 45 seconds of play, with these options.
    std::string OfferAfter45s(std::vector<std::string> options) {
        const std::string dump = folder / "offer.json";
        options.insert(options.end(), {"--frames", "2700", "--dump", dump});
        EXPECT_EQ(Crema(options), 0) << err;
        return apptest::ReadDump(dump)["Canvas/HUD"]["offer"];
    }
    bool FirstBonusUsed() {
        engine::KeyValueStore store(data + "/prefs.sqlite");
        return store.GetInt("FirstBonusUsed", 0) != 0;
    }
};

TEST_F(BonusOfferRunTest, WithoutAServicesAddressTheFirstOfferIsARush) {
    EXPECT_EQ(OfferAfter45s({}), "Rush");
    EXPECT_TRUE(FirstBonusUsed());
}

TEST_F(BonusOfferRunTest, NoOfferWhileTheServicesAreUnreachable) {
    // A port where nothing listens any more: the check is refused at once.
    LoopbackServer gone;
    gone.Start();
    const int port = gone.port();
    gone.Stop();
    EXPECT_EQ(OfferAfter45s({"--services-url", "http://127.0.0.1:" + std::to_string(port)}), "none");
    EXPECT_NE(err.find("services not reachable"), std::string::npos) << err;
    EXPECT_FALSE(FirstBonusUsed());
}

}  // namespace
