/*
 * Checks how lists of server messages are read from JSON text and written back. A document of the
 * wrong shape is refused as a whole, while a bad item is skipped and a bad member falls back to
 * zero or empty. The fixture collects log lines, so each test can check both the result and the
 * reason logged for it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/online/JsonHelper.h"
#include "game/online/ServerMessage.h"

namespace {

using korvun::JsonHelper;
using Message = korvun::ServerMessage::ServerMessageJSON;

struct JsonHelperTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override {
        // The sink is global and captures this fixture, so TearDown must clear it: a line logged
        // later would otherwise write into a destroyed object.
        eng::Log::sink = [this](const std::string& line) { log.push_back(line); };
    }
    void TearDown() override { eng::Log::sink = nullptr; }
    // Matches part of a line, so tests need not repeat the whole wording.
    bool Logged(const std::string& part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(JsonHelperTest, DocumentsThatAreNotAListOfItemsReadAsNothingWithALineSayingWhy) {
    struct Case {
        std::string doc;
        std::optional<size_t> items;  // none: the document is refused
        const char* logged;           // part of a line in the log, or nullptr for none
    };
    // An empty optional means refused, which differs from an accepted list with no items. In the
    // third case 1 and "x" are skipped and one item is left; the logged number is the position in
    // the original array. The key is case-sensitive, so "items" is not found. The 40 nested
    // brackets are well-formed JSON and fail only on depth.
    const Case cases[] = {
        {R"({"Items": []})", 0, nullptr},
        {R"({"Items": [{}], "Other": 1})", 1, nullptr},
        {R"({"Items": [1, {"Index": 2}, "x"]})", 1, "Items[0]: expected an object; skipped"},
        {R"([{"Index": 1}])", std::nullopt, "expected an object with an \"Items\" array, found an array"},
        {R"({"Items": {"Index": 1}})", std::nullopt, "Items: expected an array, found an object"},
        {R"({"items": []})", std::nullopt, "Items: expected an array, found nothing"},
        {R"({"Items": [{"Index": 1,)", std::nullopt, "not valid JSON"},
        {"", std::nullopt, "not valid JSON"},
        {R"({"Items": [)" + std::string(40, '[') + std::string(40, ']') + "]}", std::nullopt, "nested deeper"},
        {R"("Items")", std::nullopt, "found a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.substr(0, 60));
        // Cleared for each case, so a line from an earlier document cannot satisfy this one.
        log.clear();
        const std::optional<std::vector<Message>> got = JsonHelper::FromJson<Message>(c.doc);
        // Once both agree, *c.items below is read only when it holds a value.
        ASSERT_EQ(got.has_value(), c.items.has_value());
        if (got) {
            EXPECT_EQ(got->size(), *c.items);
        }
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << (log.empty() ? "(no line)" : log.back());
        } else {
            // The streamed part is evaluated only on failure, when the log has a line, so front()
            // is not called on an empty vector.
            EXPECT_TRUE(log.empty()) << log.front();
        }
    }
}

TEST_F(JsonHelperTest, MembersOfTheWrongKindReadAsZeroOrEmptyAndAreNamed) {
    // Nothing is converted: "7" is not read as 7, nor 1.5 cut to 1. 3000000000 is a whole number
    // but exceeds 2147483647, the largest 32-bit int.
    const auto got = JsonHelper::FromJson<Message>(R"({"Items": [{"Status": 1}, {
        "Index": "7", "Status": 1.5, "Text1": 3, "URL1": null, "RewardAmount": 3000000000,
        "Text2": "kept", "Image1URL": "https://x.test/a.png", "RewardType": "gold", "Unknown": [1]}]})");
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 2u);
    const Message& absent = (*got)[0];
    // An absent member also reads as zero or empty, but without a log line.
    EXPECT_EQ(absent.Index, 0);
    EXPECT_EQ(absent.Status, 1);
    EXPECT_EQ(absent.Text1, "");
    const Message& m = (*got)[1];
    EXPECT_EQ(m.Index, 0);
    EXPECT_EQ(m.Status, 0);
    EXPECT_EQ(m.Text1, "");
    EXPECT_EQ(m.URL1, "");
    EXPECT_EQ(m.RewardAmount, 0);
    EXPECT_EQ(m.Text2, "kept");
    EXPECT_EQ(m.Image1URL, "https://x.test/a.png");
    EXPECT_EQ(m.RewardType, "gold");
    for (const char* line : {"Items[1].Index: expected a whole number, found a string",
                             "Items[1].Status: expected a whole number, found a number with a fraction",
                             "Items[1].Text1: expected a string, found a whole number",
                             "Items[1].URL1: expected a string, found null", "Items[1].RewardAmount: whole number out of range"})
        EXPECT_TRUE(Logged(line)) << line;
    // Five bad members, five lines: this also proves that the members left out of the first item
    // were not reported.
    EXPECT_EQ(log.size(), 5u);  // unknown members are no problem
}

TEST_F(JsonHelperTest, WrittenListsReadBackTheSameCompactOrPretty) {
    // Covers what needs escaping or care: quotes, a line break, non-ASCII letters and a negative
    // number. The second message sets only Index, so defaults make the round trip too.
    Message a;
    a.Index = 12;
    a.Status = 1;
    a.TitleText = "News";
    a.Text1 = "One \"quoted\" line\nand another";
    a.Text3 = "Grüße";
    a.Image2URL = "https://x.test/2.png";
    a.URL2 = "https://x.test/shop";
    a.URLButtonText2 = "Shop";
    a.URLButtonImage1 = "https://x.test/b.png";
    a.RewardType = "gems";
    a.RewardAmount = -5;
    Message b;
    b.Index = -3;
    const std::vector<Message> items{a, b};
    for (bool pretty : {false, true}) {
        SCOPED_TRACE(pretty);
        const std::string text = pretty ? JsonHelper::ToJson(items, true) : JsonHelper::ToJson(items);
        // Only the pretty form puts "Items" on a line of its own, indented by four spaces.
        EXPECT_EQ(text.find("\n    \"Items\"") != std::string::npos, pretty);
        const auto back = JsonHelper::FromJson<Message>(text);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), 2u);
        // Compares the written form of each message, so a new member joins the check as soon as
        // ToJson writes it.
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ((*back)[i].ToJson(), items[i].ToJson());
    }
    EXPECT_TRUE(log.empty());
    // A text with broken UTF-8 is written with replacement characters, never thrown over.
    Message broken;
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump throws on it by default. The
    // space after the escape ends it; a directly following b would be read as another hex digit.
    broken.Text1 = "bad \xff byte";
    EXPECT_NE(JsonHelper::ToJson(std::vector<Message>{broken}).find("bad"), std::string::npos);
}

}  // namespace
