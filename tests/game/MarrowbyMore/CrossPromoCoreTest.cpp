// The cross-promotion client's texts: reading the server's query texts, writing our own
// requests, reading its JSON answers, and naming and writing the cached video.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/MarrowbyMore/Scripts/Core/CrossPromoClasses.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClient.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoServer.h"
#include "game/MarrowbyMore/Scripts/Core/QueryText.h"

namespace {

using MarrowbyGames::CrossPromo::Core::CrossPromoClasses;
using MarrowbyGames::CrossPromo::Core::CrossPromoClient;
using MarrowbyGames::CrossPromo::Core::CrossPromoServer;
using MarrowbyGames::CrossPromo::Core::QueryText;

// The rows pin the order of the steps. HTML references are decoded first, then the text is split
// into pairs at "&", then name and value are percent-decoded. So "&amp;" ends a pair, while "%26"
// becomes an "&" inside the value. "?to=%26amp%3B" holds no reference when HTML is decoded and
// ends as "&amp;"; percent-decoding first would make a reference of it and cut the value short. A
// missing name and a name without a value both give "", so a caller can't tell them apart.
TEST(CrossPromoQueryTest, ValuesAreFoundByNameInAnyCaseAfterHtmlThenPercentDecoding) {
    struct Case {
        const char* query;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"?campaignId=42&x=1", "campaignId", "42"},
        {"campaignId=42&x=1", "campaignId", "42"},                       // no "?"
        {"?x=1&CAMPAIGNID=42", "campaignId", "42"},                      // names in any case
        {"?x=1", "campaignId", ""},                                      // no such pair
        {"", "campaignId", ""},
        {"?campaignId", "campaignId", ""},                               // a pair without "="
        {"?campaignId=4=2", "campaignId", "4=2"},                        // split at the first "="
        {"?campaignId=1&campaignId=2", "campaignId", "1"},               // the first pair wins
        {"to=market%3A%2F%2Fdetails%3Fid%3Dcom.example.game", "to", "market://details?id=com.example.game"},
        {"?x=1&amp;to=market%3a%2f%2fdetails", "to", "market://details"},   // &amp; separates pairs
        {"?to=a&#38;b=c", "b", "c"},                                        // so does a numeric reference
        {"?to=a&#x26;b", "to", "a"},
        {"?to=caf%C3%A9+au+lait", "to", "caf\xC3\xA9 au lait"},             // UTF-8 bytes, "+" a space
        {"?to=%26amp%3B", "to", "&amp;"},                                   // references are decoded before percents, once
        {"?to=&lt;b&gt;&quot;&apos;", "to", "<b>\"'"},
        {"?to=a&bogus;=b", "bogus;", "b"},                                   // not a reference: as it reads
        {"?to=caf&eacute;&copy=2", "copy", "2"},                             // a pair, though "copy" names a sign
        {"?to=caf&eacute;&copy=2", "to", "caf\xC3\xA9"},
        {"?to=100%&y=1", "to", "100%"},                                     // malformed escapes stay
        {"?to=%zz%4", "to", "%zz%4"},
        {"?to=%", "to", "%"},
        {"?t%6F=x", "to", "x"},                                             // names are decoded too
    };
    // A failed EXPECT doesn't stop the loop, so the query and name are printed to tell which row
    // went wrong.
    for (const Case& c : cases) EXPECT_EQ(QueryText::Value(c.query, c.name), c.value) << c.query << " / " << c.name;
}

// DecodeHtml works in one pass over the text and leaves whatever it doesn't recognise byte for
// byte. The rule for names without ";" protects queries: "&not=1" has to survive as a pair called
// "not", so a following "=" blocks the reference, and "&notit;" isn't read as "&not" followed by
// "it;". A numeric reference needs its ";" here, and zero, surrogates such as D800 and values
// above 10FFFF stay as text.
TEST(CrossPromoQueryTest, EveryNamedReferenceOfHtml5AndNumericOnesAreDecoded) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    // The expected bytes are UTF-8: 1F600 needs four of them, 233 needs two. That literal is split
    // before its "A" because a C++ hex escape takes as many hex digits as follow, and "\x80A"
    // would be read as one escape.
    const Case cases[] = {
        {"caf&eacute;", "caf\xC3\xA9"},
        {"&hellip;", "\xE2\x80\xA6"},
        {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},                  // two code points
        {"&CounterClockwiseContourIntegral;", "\xE2\x88\xB3"},           // the longest name
        {"&Eacute; &EACUTE;", "\xC3\x89 &EACUTE;"},                       // names are case-sensitive
        {"&lt;&gt;&quot;&apos;&nbsp;&amp;", "<>\"'\xC2\xA0&"},
        // Without ";": only the names HTML5 allows so, and not before a letter, a digit or "=".
        {"&not", "\xC2\xAC"},
        {"&not it", "\xC2\xAC it"},
        {"&not;", "\xC2\xAC"},
        {"&notin;", "\xE2\x88\x89"},
        {"&notit;", "&notit;"},
        {"&not=1", "&not=1"},
        {"&eacute.", "\xC3\xA9."},
        {"&amp &amp", "& &"},
        {"&hellip", "&hellip"},                                            // needs its ";"
        {"&foo; &foo &; & &&amp;", "&foo; &foo &; & &&"},                 // unknown: as it reads
        // Numeric ones: decimal and hex to UTF-8; what names no character stays.
        {"&#65;&#x1F600;&#X41;&#233;", "A\xF0\x9F\x98\x80" "A\xC3\xA9"},
        {"&#xZZ; &#0; &#x110000; &#xD800; &#65 &#;", "&#xZZ; &#0; &#x110000; &#xD800; &#65 &#;"},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryText::DecodeHtml(c.text), c.decoded) << c.text;
}

// Encode works on bytes, not characters, so the two UTF-8 bytes of an accented letter become two
// escapes. The lowercase hex is part of the expected text; the reader above takes either case.
TEST(CrossPromoQueryTest, OurValuesAreEncodedOnceWithLowercaseEscapes) {
    EXPECT_EQ(QueryText::Encode("market://details?id=com.example.game"), "market%3a%2f%2fdetails%3fid%3dcom.example.game");
    EXPECT_EQ(QueryText::Encode("203.0.113.7"), "203.0.113.7");
    // Besides letters and digits, these marks pass unescaped. "~" isn't among them: the next case
    // expects "%7e".
    EXPECT_EQ(QueryText::Encode("Az09!'()*-._"), "Az09!'()*-._");
    // A space becomes "+", so a real plus has to become "%2b"; left bare, it would read back as a
    // space.
    EXPECT_EQ(QueryText::Encode("a b+c&d=e~%"), "a+b%2bc%26d%3de%7e%25");
    EXPECT_EQ(QueryText::Encode("caf\xC3\xA9"), "caf%c3%a9");
    EXPECT_EQ(QueryText::Encode(""), "");
    // What the server sends comes back as it was, through our encoding and its decoding.
    const std::string target = "market://details?id=com.example.game&referrer=a b";
    // The target holds "&", "=" and a space on purpose. With a bare "&" the value would end after
    // "com.example.game", and encoding twice would leave escapes behind after the single decoding.
    EXPECT_EQ(QueryText::Value("to=" + QueryText::Encode(target), "to"), target);
}

// The parts are joined as server, "/", branch, package, "?" and the pairs. The branch brings its
// own closing slash and the server has none, so a change to either constant shifts the slashes of
// the address. Values go through the encoding, as the "to" pair shows.
TEST(CrossPromoQueryTest, AnAddressIsServerBranchPackageAndThePairsInOrder) {
    EXPECT_EQ(CrossPromoServer::Interaction::Address("http://promo.example", "cpc/", "com.example.game",
                                                     {{"campaignId", "42"},
                                                      {"to", "market://details?id=x"},
                                                      {"ip", "0.0.0.0"},
                                                      {"geo", "None"},
                                                      {"os", "android"}}),
              "http://promo.example/cpc/com.example.game?campaignId=42&to=market%3a%2f%2fdetails%3fid%3dx&ip=0.0.0.0"
              "&geo=None&os=android");
    // A pair with an empty value is still sent as "ip=" rather than dropped.
    EXPECT_EQ(CrossPromoServer::Interaction::Address("http://promo.example", "ad/", "p", {{"ip", ""}, {"geo", ""}}),
              "http://promo.example/ad/p?ip=&geo=");
}

// The campaign and the target aren't fields of the answer. CampaignID() comes out of the query in
// "impUrl" and TargetAppURL() out of the one in "clickUrl", with the decoding tested above:
// "?campaignId=7&amp;k=1" gives "7". The unknown key "extra" is ignored, so the server may add
// keys without breaking the reading.
TEST(CrossPromoAnswerTest, AnAdvertIsReadWithItsDerivedValues) {
    std::string error;
    const auto ad = CrossPromoClasses::AdPreset::Parse(
        R"({"success":true,"impUrl":"?campaignId=7&amp;k=1","clickUrl":"?to=https%3A%2F%2Fexample.org%2Fg",)"
        R"("data":{"videoUrl":"/videos/promo1.mp4","adTitle":"Tea Tycoon","adButton":"PLAY"},"extra":[1]})",
        error);
    // ASSERT rather than EXPECT, because the lines below dereference the result.
    ASSERT_TRUE(ad) << error;
    EXPECT_TRUE(ad->Success);
    EXPECT_EQ(ad->CampaignID(), "7");
    EXPECT_EQ(ad->TargetAppURL(), "https://example.org/g");
    EXPECT_EQ(ad->Content.VideoURL, "/videos/promo1.mp4");
    EXPECT_EQ(ad->Content.GameTitle, "Tea Tycoon");
    EXPECT_EQ(ad->Content.ButtonTitle, "PLAY");

    // Missing keys keep their defaults.
    const auto bare = CrossPromoClasses::AdPreset::Parse(R"({"success":true,"data":null})", error);
    // A null "data" counts as a missing one, not as a wrong type, and with no "impUrl" the
    // campaign is simply "".
    ASSERT_TRUE(bare) << error;
    EXPECT_TRUE(bare->Success);
    EXPECT_EQ(bare->CampaignID(), "");
    EXPECT_EQ(bare->Content.VideoURL, "");
}

// Parse refuses at three levels, with a different reason for each: text that is no JSON, JSON
// whose top is no object, and a known key holding the wrong type. Nothing is converted, so the
// number 42 for "impUrl" isn't taken as "42". A wrong type inside "data" is reported by the inner
// key alone.
TEST(CrossPromoAnswerTest, AnswersThatAreNoRecordAreRefusedWithTheReason) {
    struct Case {
        const char* answer;
        const char* reason;
    };
    const Case cases[] = {
        {"<html>busy</html>", "not JSON"},
        {"", "not JSON"},
        {R"({"success":true)", "not JSON"},
        {"[1,2]", "a JSON array, not an object"},
        {"\"ok\"", "a JSON string, not an object"},
        {R"({"success":"yes"})", R"("success" is string)"},
        {R"({"success":true,"impUrl":42})", R"("impUrl" is number)"},
        {R"({"success":true,"data":"promo.mp4"})", R"("data" is string)"},
        {R"({"success":true,"data":{"videoUrl":["a"]}})", R"("videoUrl" is array)"},
    };
    for (const Case& c : cases) {
        // A new string for each row, so a reason left by an earlier row can't satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(CrossPromoClasses::AdPreset::Parse(c.answer, error)) << c.answer;
        EXPECT_EQ(error, c.reason) << c.answer;
    }
    std::string error;
    EXPECT_FALSE(CrossPromoClasses::GeoData::Parse(R"({"status":"success","query":7})", error));
    EXPECT_EQ(error, R"("query" is number)");
    // A lookup that failed on the server is still a well-formed record. Parse succeeds, and the
    // caller learns of the failure only from Status.
    const auto geo = CrossPromoClasses::GeoData::Parse(R"({"status":"fail","message":"reserved range"})", error);
    ASSERT_TRUE(geo);
    EXPECT_EQ(geo->Status, "fail");
    EXPECT_FALSE(geo->Empty()) << "a status alone is data: the fallback is only for nothing at all";
    EXPECT_TRUE(CrossPromoClasses::GeoData{}.Empty());
}

// Only the text after the last "/" counts, which is why "/a/b/../c.mp4" passes as "c.mp4". That
// segment must not begin with a dot, must hold only plain characters, must end in a video
// extension in any case, and may be at most 100 characters long: 96 plus ".mov" fits, 97 doesn't.
// Otherwise the answer is "", never a repaired name. Escapes aren't decoded, so "..%2Fprefs.mp4"
// fails on its percent sign.
TEST(CrossPromoCacheTest, TheCacheNameIsTheLastSegmentWhenItIsAPlainVideoName) {
    struct Case {
        std::string videoUrl;
        const char* name;
    };
    const Case cases[] = {
        {"/videos/promo1.mp4", "promo1.mp4"},
        {"promo1.mp4", "promo1.mp4"},
        {"/a/b/../c.mp4", "c.mp4"},
        {"/v/Clip_2-final.WebM", "Clip_2-final.WebM"},
        {"/v/a.b.mkv", "a.b.mkv"},
        {"/v/" + std::string(96, 'x') + ".mov", nullptr},   // 100 characters: filled in below
        {"/v/" + std::string(97, 'x') + ".mov", ""},
        {"/videos/..promo.mp4", ""},
        {"/videos/.hidden.mp4", ""},
        {"/videos/.mp4", ""},
        {"/videos/prefs.sqlite-journal", ""},
        {"/videos/backups", ""},
        {"/videos/CoffeeFactory", ""},
        {"/videos/clip.png", ""},
        {"/videos/clip.mp4.png", ""},
        {"/videos/clip.mp4 ", ""},
        {"/videos/clip mp4.mp4", ""},
        {"/videos/clip.mp4?x=1", ""},
        {"/videos/..%2Fprefs.mp4", ""},
        {"/videos/", ""},
        {"", ""},
        {"/videos/..", ""},
        {"/videos/.", ""},
        {"/videos/a\\..\\b.mp4", ""},
        {"/videos/a\nb.mp4", ""},
        {"/videos/caf\xc3\xa9.mp4", ""},
    };
    for (const Case& c : cases) {
        // A null name marks the row whose expected text is built at run time: substr(3) drops
        // "/v/" and leaves the 100 characters. An empty name is different and means refused.
        const std::string expected = c.name ? c.name : c.videoUrl.substr(3);
        EXPECT_EQ(CrossPromoClient::CacheFileName(c.videoUrl), expected) << c.videoUrl;
    }
    // The length is given because a string built from the bare literal would stop at the zero
    // byte. The 15 characters are 8 for "/videos/", 3 for "a", the zero and "b", and 4 for ".mp4".
    EXPECT_EQ(CrossPromoClient::CacheFileName(std::string("/videos/a\0b.mp4", 15)), "");
}

TEST(CrossPromoCacheTest, TheVideoAddressMustBeAPathOnTheServer) {
    for (const char* good : {"/videos/promo1.mp4", "/a", "/v/@x.mp4"}) EXPECT_TRUE(CrossPromoClient::IsServerPath(good)) << good;
    for (const char* bad : {"", "/", "@127.0.0.1:9/v/clip.mp4", "//127.0.0.1:9/clip.mp4", "videos/promo1.mp4",
                            ".evil.example/clip.mp4", ":9/clip.mp4"}) {
        EXPECT_FALSE(CrossPromoClient::IsServerPath(bad)) << bad;
    }
}

// Gives each test a new folder of its own, so the listing of names shows exactly what the writes
// left there.
class CrossPromoWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "crema-promo-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer, and the folder is known only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are restored first, since entries can't be removed from a folder without
        // write and search permission. Both calls report through the error code, so a failed
        // cleanup doesn't throw.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    // Binary mode and stream iterators keep zero bytes and line ends. A file that can't be opened
    // reads as "".
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The order of a directory listing is unspecified, so a test expecting several names has to
    // sort them. Subfolders are listed but not entered.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
    std::filesystem::path folder;
};

TEST_F(CrossPromoWriteTest, TheFileIsReplacedWholeAndNoTemporaryStays) {
    const std::string path = (folder / "promo1.mp4").string();
    std::string error;
    // The 11 counts the zero byte in the middle, which shows that the content is written by length
    // and not as a C string.
    ASSERT_TRUE(CrossPromoClient::WriteAtomically(path, std::string("first\0bytes", 11), error)) << error;
    EXPECT_EQ(Read(path), std::string("first\0bytes", 11));
    // The second content is shorter than the first, so bytes left over from an overwrite in place
    // would show.
    ASSERT_TRUE(CrossPromoClient::WriteAtomically(path, "second", error)) << error;
    EXPECT_EQ(Read(path), "second");
    EXPECT_EQ(Names(), std::vector<std::string>{"promo1.mp4"});
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. A temporary made by mkstemp has mode 0600 and a rename
    // keeps it, so the readable mode is checked on the finished file.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(CrossPromoWriteTest, AFailedWriteLeavesTheEarlierFileAndNothingElse) {
    const std::string path = (folder / "promo1.mp4").string();
    std::string error;
    ASSERT_TRUE(CrossPromoClient::WriteAtomically(path, "kept", error));
    // A folder in the way of the name: the rename fails, the temporary goes.
    const std::string blocked = (folder / "blocked.mp4").string();
    // A file can't be renamed over a directory, so this write gets as far as its last step before
    // failing.
    std::filesystem::create_directories(folder / "blocked.mp4" / "inside");
    EXPECT_FALSE(CrossPromoClient::WriteAtomically(blocked, "video", error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    // Here the parent folder is missing, so the failure comes earlier, when the temporary is
    // created. The two texts keep the stages apart.
    EXPECT_FALSE(CrossPromoClient::WriteAtomically((folder / "missing" / "a.mp4").string(), "video", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(Read(path), "kept");
    auto names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked.mp4", "promo1.mp4"}));
}

}  // namespace
