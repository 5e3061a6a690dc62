/*
 * Checks the path from a paid rewarded advert to a web request: the SDK's event is raised by hand,
 * the report reads an advertising id, formats the revenue, and sends one GET through a client that
 * only records it. The formatting and address helpers are also tested alone, as is the stored id
 * that supplies a value across runs. The doubles are installed in service slots for the life of
 * the fixture, and a test must call Start before events reach the report.
 */
#include "game/AdRevenueReport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameServicesFixture.h"
#include "engine/net/HttpClient.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/ServiceSlot.h"
#include "engine/services/StoredAdvertisingId.h"

namespace {

// The text keeps up to 15 significant digits and drops trailing zeros. Values from 0.0001 up to
// below 1E+15 are written plainly; outside that range comes an exponent with a sign and at least
// two digits, so 1234.5e20 becomes 1.2345E+23. The negative cases follow the same rule with a
// leading minus, and zero is just 0.
TEST(AdRevenueReportFormatTest, GeneralNumberFormat) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0123, "0.0123"},
        {0.00005, "5E-05"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000123456, "0.000123456"},
        {2.5e-7, "2.5E-07"},
        {1, "1"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},                       // rounded to 15 digits before the zeros go
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1234.5e20, "1.2345E+23"},
        {-1, "-1"},                              // what a network sends when it does not know
        {-0.00005, "-5E-05"},
        {0, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(AdRevenueReport::FormatRevenue(value), text) << value;
}

TEST(AdRevenueReportFormatTest, AddressEncodesEveryValue) {
    EXPECT_EQ(AdRevenueReport::Address("https://rev.example", "com.example.game", "5E-05", "US", "Mint Ads Network",
                                       "publisher_defined", "0a1b-2c3d"),
              "https://rev.example/rt-revenue-api/?bundle=com.example.game&revenue=5E-05&country=US"
              "&network=Mint%20Ads%20Network&precision=publisher_defined&idfa=0a1b-2c3d");
    // Encoding works on UTF-8 bytes, so é becomes two escapes, %C3%A9. The tilde is escaped as
    // well, which many encoders leave alone.
    EXPECT_EQ(AdRevenueReport::UrlEncode("a+b&c=d/é~?"), "a%2Bb%26c%3Dd%2F%C3%A9%7E%3F");
    // The mask keeps the first four characters; a shorter id is kept whole and still gets the
    // dots.
    EXPECT_EQ(AdRevenueReport::MaskId("0123456789"), "0123...");
    EXPECT_EQ(AdRevenueReport::MaskId("ab"), "ab...");
}

// The advert SDK as far as the report uses it.
class ScriptedSdk final : public engine::AdSdk {
public:
    // The report takes the country from the SDK's configuration, not from the advert, so this
    // value turns up in the expected address.
    std::string country = "DE";
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void InitializeSdk() override {}
    void ShowMediationDebugger() override {}
    engine::AdSdkConfiguration GetSdkConfiguration() const override { return {country}; }
    void CreateBanner(const std::string&, engine::BannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}
};

// Keeps the requests; the test answers them.
class RecordingHttpClient final : public engine::HttpClient {
public:
    struct Sent {
        engine::HttpRequest request;
        Callback callback;
    };
    std::vector<Sent> sent;
    // Nothing is answered here: the callback is stored so the test can pick the moment and the
    // outcome. The returned number is the count after adding, so the first request gets 1.
    RequestId Send(engine::HttpRequest request, Callback callback) override {
        sent.push_back({std::move(request), std::move(callback)});
        return sent.size();
    }
    void Cancel(RequestId) override {}
    size_t InFlight() const override { return sent.size(); }
    RequestId CheckReachable(std::string, double, std::function<void(bool)>) override { return 0; }
};

class CountingId final : public engine::AdvertisingId {
public:
    std::vector<std::string> ids;
    size_t reads = 0;
    // Hands out the listed ids in order, one per call, and throws when they run out. A throwing
    // call does not raise the count, so an empty list acts as a host that cannot supply an id.
    std::string Read() override {
        if (reads >= ids.size()) throw std::runtime_error("no advertising id");
        return ids[reads++];
    }
};

class AdRevenueReportTest : public GameServicesFixture {
protected:
    std::shared_ptr<ScriptedSdk> sdk = std::make_shared<ScriptedSdk>();
    engine::ServiceSlot<engine::AdSdk>::Scoped sdkInstalled{sdk};
    RecordingHttpClient http;
    // The slot is given the client by reference, so the client is declared first and outlives the
    // installation.
    engine::ServiceSlot<engine::HttpClient>::Scoped httpInstalled{http};
    std::shared_ptr<CountingId> aaid = std::make_shared<CountingId>();
    engine::ServiceSlot<engine::AdvertisingId>::Scoped aaidInstalled{aaid};
    // Declared last and so destroyed first, while the SDK and the client still exist.
    AdRevenueReport report;

    static engine::AdInfo Info(double revenue, std::string network = "Mint Ads") {
        return {.adUnitId = "unit", .networkName = std::move(network), .revenue = revenue, .revenuePrecision = "exact"};
    }
    // The network and precision are written out for Info's defaults, with the space already
    // encoded; an advert with another network needs its own expected text.
    std::string Expected(const std::string& revenue, const std::string& id) const {
        return "https://rev.example/rt-revenue-api/?bundle=" + engine::HostServices::PackageIdentifier() +
               "&revenue=" + revenue + "&country=DE&network=Mint%20Ads&precision=exact&idfa=" + id;
    }
    bool AnyLineContains(const std::string& part) const {
        for (const auto& e : log->Entries())
            if (e.line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(AdRevenueReportTest, EachRewardedRevenueSendsOneGetWithAFreshIdThatLogsMaskOnly) {
    // Two different ids show that the id is read anew for each report: the second address must
    // carry the second one.
    aaid->ids = {"11112222-aaaa-4bbb-8ccc-ddddeeeeffff", "99998888-aaaa-4bbb-8ccc-ddddeeeeffff"};
    report.Start(*sdk, "https://rev.example");
    sdk->Rewarded.OnAdRevenuePaid.Raise("unit", Info(0.0123));
    sdk->Rewarded.OnAdRevenuePaid.Raise("unit", Info(0.00005));
    sdk->Banner.OnAdRevenuePaid.Raise("banner", Info(1));   // banners are not reported

    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[0].request.url, Expected("0.0123", aaid->ids[0]));
    EXPECT_EQ(http.sent[1].request.url, Expected("5E-05", aaid->ids[1]));
    // Two reads for three events: the banner's revenue must not even cost a read of the id.
    EXPECT_EQ(aaid->reads, 2u);
    EXPECT_LE(http.sent[0].request.maxBytes, engine::HttpRequest::TextCap);

    EXPECT_TRUE(log->Contains("AAID: 1111..."));
    // The logged address is the sent one with the id replaced by its mask, so the other values can
    // still be checked in the log.
    EXPECT_TRUE(log->Contains("Revenue request: " + Expected("0.0123", "1111...")));
    EXPECT_FALSE(AnyLineContains("11112222")) << "the whole id never reaches the log";

    http.sent[0].callback({.ok = true, .status = 200, .body = "stored"});
    EXPECT_TRUE(log->Contains("Response = stored"));
    // The line count is taken after the good answer, so it would reveal a line added by the failed
    // one.
    const size_t lines = log->Entries().size();
    http.sent[1].callback({.ok = false, .status = 500, .error = "HTTP status 500"});
    EXPECT_EQ(log->Entries().size(), lines) << "a failed report is the web client's to log";
}

TEST_F(AdRevenueReportTest, NoAddressNoIdOrStoppedSendsNothing) {
    report.Start(*sdk, "");
    EXPECT_TRUE(log->Contains("Ad revenue report off: no endpoint address set"));
    sdk->Rewarded.OnAdRevenuePaid.Raise("unit", Info(0.5));
    // Without an address Start does not subscribe at all, so the event finds no handler and no id
    // is read.
    EXPECT_EQ(sdk->Rewarded.OnAdRevenuePaid.Count(), 0u);
    EXPECT_EQ(aaid->reads, 0u);

    // The host cannot read the id: that report is dropped, the next one goes out.
    report.Start(*sdk, "https://rev.example");
    sdk->Rewarded.OnAdRevenuePaid.Raise("unit", Info(0.5));
    EXPECT_TRUE(http.sent.empty());
    // The exception from the read is caught and logged inside the report and does not escape
    // through the SDK's event.
    EXPECT_TRUE(AnyLineContains("no advertising id"));
    aaid->ids = {"x", "abcdef"};
    // Starting at 1 skips the first entry, so the next read returns the second id.
    aaid->reads = 1;
    sdk->Rewarded.OnAdRevenuePaid.Raise("unit", Info(0.5));
    ASSERT_EQ(http.sent.size(), 1u);

    report.Stop();
    sdk->Rewarded.OnAdRevenuePaid.Raise("unit", Info(0.5));
    // The count stays at the one request sent before Stop.
    EXPECT_EQ(http.sent.size(), 1u);
}

class StoredAdvertisingIdTest : public GameServicesFixture {};

TEST_F(StoredAdvertisingIdTest, MadeOnceAndKeptAcrossRuns) {
    engine::StoredAdvertisingId provider;
    const std::string id = provider.Read();
    EXPECT_TRUE(engine::StoredAdvertisingId::WellFormed(id)) << id;
    // In the 8-4-4-4-12 layout index 14 opens the third group, where a UUID carries its version; 4
    // means randomly made.
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(provider.Read(), id);

    // A new run on the same file: the same id, and a second device gets another.
    UseStore(std::make_shared<engine::KeyValueStore>(storePath));
    EXPECT_EQ(engine::StoredAdvertisingId().Read(), id);
    // This store has no file behind it and so cannot know the earlier id, which makes it stand for
    // another device.
    UseStore(std::make_shared<engine::KeyValueStore>());
    EXPECT_NE(engine::StoredAdvertisingId().Read(), id);
}

TEST_F(StoredAdvertisingIdTest, AStoredValueThatIsNoIdIsReplacedWithAWarning) {
    // Among these, one is rejected only for its capital letters and one only because its last
    // group has 11 digits instead of 12.
    for (const char* bad : {"", "not-an-id", "11112222-AAAA-4bbb-8ccc-ddddeeeeffff", "11112222-aaaa-4bbb-8ccc-ddddeeeefff"}) {
        SCOPED_TRACE(bad);
        // Cleared on each pass so that the single line expected below belongs to this value.
        log->Clear();
        engine::KeyValueStore::Current().SetString(engine::StoredAdvertisingId::Key, bad);
        const std::string id = engine::StoredAdvertisingId().Read();
        EXPECT_TRUE(engine::StoredAdvertisingId::WellFormed(id));
        // The replacement has to be written back, or the next read would make yet another id.
        EXPECT_EQ(engine::KeyValueStore::Current().GetString(engine::StoredAdvertisingId::Key), id);
        EXPECT_EQ(log->Entries().size(), 1u);
    }
}

}  // namespace
