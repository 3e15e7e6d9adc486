/*
 * Checks how JSON data is read through DataReader, DataNode and DataReport. A test makes a report,
 * hands it to a reader, walks from root() by key or index, and then reads a value either as
 * required or with a fallback. Problems gather as text lines in the shared report instead of being
 * thrown, so the tests compare both the values returned and the lines left behind. Most readers
 * are built from inline text; the later tests go through file access, partly by filling the null
 * platform's file map and clearing it again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/platform/DataReader.h"
#include "platform/null/NullPlatform.h"

namespace {

using eng::DataNode;
using eng::DataReader;
using eng::DataReport;

TEST(DataReaderTest, EveryValueKnowsItsPathAndAMissingOneKeepsIt) {
    DataReport report;
    const DataReader data("areas.json", R"({"areas": [{"dungeons": [{}, {}, {}, {"floors": 3}]}]})", report);
    const DataNode floors = data.root()["areas"][0]["dungeons"][3]["floors"];
    EXPECT_EQ(floors.path(), "areas[0].dungeons[3].floors");
    EXPECT_EQ(floors.Int(1, 1), 3);
    // Past the end of a list and below a member that is missing: absent, with the path it would have.
    const DataNode gone = data.root()["areas"][2]["dungeons"][0]["floors"];
    EXPECT_FALSE(gone.present());
    EXPECT_EQ(gone.path(), "areas[2].dungeons[0].floors");
    // Walking to an absent node and asking for its path add nothing to the report, so the single
    // line below comes from this required read.
    EXPECT_FALSE(gone.RequiredInt(1).has_value());
    // ASSERT stops the test here, because lines()[0] would read past the end of an empty report.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report.lines()[0], "areas.json: areas[2].dungeons[0].floors: missing (expected a whole number of at least 1)");
}

TEST(DataReaderTest, AbsentOptionalFieldsTakeTheirDefaultsSilentlyAndBadOnesWithOneLineEach) {
    DataReport report;
    const DataReader data("t.json",
                          R"({"flag": "yes", "count": "5", "ratio": 1.5, "name": 7, "empty": "", "whole": 2.5,
                              "list": {}, "ok": true})",
                          report);
    const DataNode r = data.root();
    // Absent: the default, no line.
    EXPECT_TRUE(r["missingFlag"].Bool(true));
    EXPECT_EQ(r["missingCount"].Int(4, 0, 9), 4);
    EXPECT_EQ(r["missingName"].String("x"), "x");
    EXPECT_FALSE(r["missingList"].ExpectArray(false));
    // Checked before any bad field is read, so the silence of absent fields is proven apart from
    // the lines that follow.
    EXPECT_TRUE(report.empty());
    // Present and wrong: the default and a line naming the field and what was found.
    EXPECT_FALSE(r["flag"].Bool(false));
    // A quoted 5 is not converted to a number. The minimum of 0 passed here also appears in the
    // message.
    EXPECT_EQ(r["count"].Int(1, 0), 1);
    EXPECT_EQ(r["name"].String("n"), "n");
    // The false forbids empty text, so a field that is present but blank counts as wrong and
    // yields "e".
    EXPECT_EQ(r["empty"].String("e", false), "e");
    EXPECT_EQ(r["whole"].Int(3), 3);
    // The false excuses only a missing list; an object in its place is still reported.
    EXPECT_FALSE(r["list"].ExpectArray(false));
    EXPECT_TRUE(r["ok"].Bool(false));
    EXPECT_FLOAT_EQ(r["ratio"].Float(1, 0, 2), 1.5f);
    const std::vector<std::string> expected = {
        R"(t.json: flag: expected true or false, found a string "yes")",
        R"(t.json: count: expected a whole number of at least 0, found a string "5")",
        "t.json: name: expected a string, found a whole number 7",
        "t.json: empty: expected a non-empty string",
        "t.json: whole: expected a whole number, found a fractional number 2.5",
        "t.json: list: expected a list, found an object",
    };
    // Comparing the whole list also fixes the order of the lines and shows that the good fields ok
    // and ratio left none.
    EXPECT_EQ(report.lines(), expected);
}

TEST(DataReaderTest, RangesHoldAtBothEndsAndHugeNumbersDoNotWrapIntoThem) {
    struct Case {
        const char* value;
        int min, max;
        // Empty when the value must be refused.
        std::optional<int> read;
    };
    // 4294967297 is 2^32 + 1, which cut to 32 bits would be 1 and pass as in range; -4294967296
    // would likewise become 0. 18446744073709551615 is 2^64 - 1, too large even for a signed
    // 64-bit number.
    const Case cases[] = {
        {"1", 1, 4, 1},          {"4", 1, 4, 4},        {"0", 1, 4, {}},  {"5", 1, 4, {}},
        {"-1", 0, INT_MAX, {}},  {"-3", -3, -1, -3},    {"4294967297", 0, INT_MAX, {}},
        {"-4294967296", INT_MIN, 0, {}},                {"18446744073709551615", 0, INT_MAX, {}},
        {"2147483647", 0, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        DataReport report;
        const DataReader data("n.json", std::string(R"({"v": )") + c.value + "}", report);
        EXPECT_EQ(data.root()["v"].RequiredInt(c.min, c.max), c.read) << c.value;
        // A refusal must leave a line and an accepted value must not.
        EXPECT_EQ(report.empty(), c.read.has_value()) << c.value;
        if (!c.read) {
            // The message must quote the number as written, such as "found 4294967297", and not a
            // wrapped remainder. at(0) throws if the report is empty.
            EXPECT_NE(report.lines().at(0).find(std::string("found ") + c.value), std::string::npos) << c.value;
        }
    }
    DataReport report;
    const DataReader data("f.json", R"({"a": 0.95, "b": -0.01})", report);
    // Out of range means the default, not the nearest bound: 0.95 gives 0.5 and not 0.9, and -0.01
    // below gives 0.5 and not 0.
    EXPECT_FLOAT_EQ(data.root()["a"].Float(0.5f, 0, 0.9f), 0.5f);
    EXPECT_FLOAT_EQ(data.root()["b"].Float(0.5f, 0, 0.9f), 0.5f);
    EXPECT_EQ(report.size(), 2u);
}

// What is no whole number is named for what it is, so the line shows what to mend.
TEST(DataReaderTest, AWholeNumberIsNeitherAFractionNorABooleanNorAString) {
    struct Case {
        const char* value;
        const char* found;
    };
    // 5.0 is refused although its value is whole, since the spelling counts. 1e20 and the digits
    // written out are the same value, beyond 64 bits, and share one message.
    const Case cases[] = {
        {"0.5", "found a fractional number 0.5"},
        {"5.0", "found a number written with a fraction 5.0"},
        {"1e20", "found a number too large to read whole"},
        {"100000000000000000000", "found a number too large to read whole"},
        {"true", "found a boolean true"},
        {"\"5\"", "found a string \"5\""},
        {"null", "found null"},
    };
    for (const Case& c : cases) {
        DataReport report;
        const DataReader data("n.json", std::string(R"({"v": )") + c.value + "}", report);
        // 7 is inside the range and equals none of the sample values, so getting it back proves
        // the default was used.
        EXPECT_EQ(data.root()["v"].Int(7, 0, 10), 7) << c.value;
        ASSERT_EQ(report.size(), 1u) << c.value;
        EXPECT_NE(report.lines()[0].find(c.found), std::string::npos) << report.lines()[0];
    }
}

TEST(DataReaderTest, MalformedTextIsOneLineWithItsPlaceAndNeverThrows) {
    // In order: no text, an unclosed object, a trailing comma, text after the value, bytes that
    // cannot occur in UTF-8, a two-byte character cut short by the closing quote, and an
    // incomplete null.
    const char* texts[] = {"", "{", "{\"a\": [1, 2,]}", "[1] trailing", "\xff\xfe", "{\"a\": \"\xc3\"}", "nul"};
    for (const char* text : texts) {
        DataReport report;
        const DataReader data("bad.json", text, report);
        EXPECT_FALSE(data.parsed()) << text;
        ASSERT_EQ(report.size(), 1u) << text;
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the parser's own wording open.
        EXPECT_EQ(report.lines()[0].rfind("bad.json: not valid JSON (", 0), 0u) << report.lines()[0];
        // Reading an unparsed file gives absent nodes and defaults, no crash and no more lines
        // than the caller asks for.
        EXPECT_FALSE(data.root()["a"][3].present());
        EXPECT_EQ(data.root()["a"].Int(7), 7);
        EXPECT_EQ(report.size(), 1u);
    }
    DataReport report;
    // The value of b is missing where the brace stands, on the third line of the text.
    const DataReader data("bad.json", "{\n  \"a\": 1,\n  \"b\": }\n", report);
    EXPECT_NE(report.lines().at(0).find("line 3"), std::string::npos) << report.lines()[0];
}

TEST(DataReaderTest, UnknownFieldsAndShortListsAreNamed) {
    DataReport report;
    const DataReader data("s.json", R"({"voice": {"wave": "sine", "frequncy": 440}, "order": [], "pair": [1]})", report);
    // Listing a key permits it but does not demand it: frequency is absent here and gets no line,
    // while the unlisted frequncy does.
    data.root()["voice"].OnlyKeys({"wave", "frequency"});
    // The second argument is the least number of entries; the message spells out one but writes 2
    // as a digit.
    EXPECT_FALSE(data.root()["order"].ExpectArray(true, 1));
    EXPECT_FALSE(data.root()["pair"].ExpectArray(true, 2));
    const std::vector<std::string> expected = {
        "s.json: voice.frequncy: unknown field",
        "s.json: order: expected at least one entry, found none",
        "s.json: pair: expected at least 2 entries, found 1",
    };
    EXPECT_EQ(report.lines(), expected);
}

TEST(DataReaderTest, FilesAreReadThroughThePlatformsAssetSource) {
    auto& files = eng::null::Installed().assets.files;
    files["/nowhere/data/settings.json"] = R"({"fileServer": 3})";
    DataReport report;
    const DataReader data = DataReader::Open("/nowhere/data", "settings.json", report);
    // Emptied before anything is checked, so the reader must already hold the content, and no
    // entry remains for other tests that use this shared map.
    files.clear();
    EXPECT_TRUE(data.parsed());
    EXPECT_EQ(data.root()["fileServer"].String(""), "");
    EXPECT_EQ(report.lines(), std::vector<std::string>{"/nowhere/data/settings.json: fileServer: expected a string, found a whole number 3"});
}

TEST(DataReaderTest, FoldersAreListedThroughThePlatformsAssetSource) {
    auto& files = eng::null::Installed().assets.files;
    files["/nowhere/data/music/b.json"] = "{}";
    files["/nowhere/data/music/a.json"] = "{}";
    files["/nowhere/data/music/notes.txt"] = "";
    // Sits one folder deeper and must appear in neither listing, as subfolders are not searched.
    files["/nowhere/data/music/deeper/c.json"] = "{}";
    // Starts as false, and missingReadable below as true, so each expectation passes only if the
    // call really writes its flag.
    bool readable = false;
    const auto tracks = eng::ListDataFiles("/nowhere/data/music", ".json", readable);
    const auto all = eng::ListDataFiles("/nowhere/data/music", "", readable);
    bool missingReadable = true;
    const auto none = eng::ListDataFiles("/nowhere/data/sounds", ".json", missingReadable);
    files.clear();
    EXPECT_TRUE(readable);
    // Names come back without their folder and in alphabetical order, although b.json was added
    // first.
    EXPECT_EQ(tracks, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(all, (std::vector<std::string>{"a.json", "b.json", "notes.txt"}));
    EXPECT_FALSE(missingReadable);
    EXPECT_TRUE(none.empty());
}

TEST(DataReaderTest, FilesAreReadFromTheDataFolderAndAMissingOneIsReported) {
    DataReport report;
    const DataReader data = DataReader::Open(KORVUN_SOURCE_DATA_DIR, "curves.json", report);
    // Depends on the real curves.json in the source data folder, whose linear entry must remain a
    // string for this test to pass.
    EXPECT_TRUE(data.parsed());
    EXPECT_TRUE(data.root()["linear"].isString());
    EXPECT_EQ(data.file(), std::string(KORVUN_SOURCE_DATA_DIR) + "/curves.json");
    const DataReader missing = DataReader::Open(KORVUN_SOURCE_DATA_DIR, "nothing/here.json", report);
    EXPECT_FALSE(missing.parsed());
    // Both readers share this report, so the single line also shows that opening curves.json added
    // nothing.
    EXPECT_EQ(report.lines(), std::vector<std::string>{std::string(KORVUN_SOURCE_DATA_DIR) + "/nothing/here.json: cannot be read"});
    EXPECT_EQ(missing.problems(), 1u);
}

}  // namespace
