/*
 * Checks DateTime's calendar arithmetic, its text and binary forms and its time zone conversions,
 * and then the Clock built on it. A DateTime is a count of ticks, ten million to the second from
 * the start of year 1, together with a kind: UTC, local or unspecified. Local conversions depend
 * on the process time zone, so those tests first skip where zones do not work and then hold a
 * ScopedTz that puts the old zone back. The Clock is shared state too, and its test returns it to
 * system time before ending.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "TimeZoneSupport.h"

namespace {

using eng::Clock;
using eng::DateTime;
using eng::DateTimeKind;

// Switches the process time zone for one test.
class ScopedTz {
public:
    // The old value is copied before Use runs, because setenv may invalidate the pointer that
    // getenv returned. had_ tells a variable that was unset from one that was set but blank.
    explicit ScopedTz(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
            had_ = true;
        }
        Use(tz);
    }
    // Removes TZ if it was not set before, since a blank value is not the same as none. tzset then
    // makes the C library take up the change.
    ~ScopedTz() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Static so that a test can change zones midway. Call it only while a ScopedTz is alive, or
    // the change outlasts the test.
    static void Use(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// Looks only for the tzdata file in its usual Unix place; it does not load the zone.
bool HaveZone(const char* name) { return std::filesystem::exists(std::string("/usr/share/zoneinfo/") + name); }

// POSIX zone strings need no tzdata: two hours east of UTC, no daylight saving.
constexpr const char* kPlusTwo = "KRV-2";

TEST(DateTimeTest, CivilFieldsRoundTripAndMatchKnownTicks) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;  // as .NET reports them, or -1 if not pinned
        // Counted from Sunday as 0, so the Monday that opens year 1 is 1.
        int dayOfWeek;
    };
    // The 1970 row can be worked by hand: 719,162 days times 86,400 seconds times 10,000,000 ticks
    // gives its tick count, and 719,162 leaves 3 when divided by 7, so the weekday moves from 1 to
    // 4.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000, 4},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000, 6},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000, 5},
        {1600, 2, 29, 6, 7, 8, -1, 2},
        {2000, 2, 29, 12, 0, 0, -1, 2},
        {2024, 2, 29, 23, 59, 59, -1, 4},
        {1900, 3, 1, 0, 0, 1, -1, 4},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(t.ToIso8601());
        if (c.ticks >= 0) {
            EXPECT_EQ(t.Ticks(), c.ticks);
        }
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        // The text carries no zone, so the caller has to supply the kind.
        const auto parsed = DateTime::ParseIso8601(t.ToIso8601(), DateTimeKind::Utc);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), t.Ticks());
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
    }
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::MinValue().ToIso8601(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToIso8601(), "9999-12-31T23:59:59");
}

TEST(DateTimeTest, LeapYearsFollowTheGregorianRules) {
    const std::pair<int, bool> years[] = {{1600, true}, {1700, false}, {1900, false}, {2000, true},
                                          {2023, false}, {2024, true}, {2100, false}, {4, true}};
    for (const auto& [year, leap] : years) {
        SCOPED_TRACE(year);
        // A day added to noon on 28 February lands on the 29th in a leap year and on 1 March
        // otherwise. 1900 divides by 100 but not by 400, so it has no 29th.
        const DateTime next = DateTime::FromCivil(year, 2, 28, 12).AddSeconds(86'400);
        EXPECT_EQ(next.Month(), leap ? 2 : 3);
        EXPECT_EQ(next.Day(), leap ? 29 : 1);
        // Adding 10000 and dropping the first digit pads the year to four places: 4 becomes 10004
        // and then "0004".
        EXPECT_EQ(DateTime::ParseIso8601(std::to_string(year + 10000).substr(1) + "-02-29T00:00:00").has_value(), leap);
    }
}

TEST(DateTimeTest, MalformedOrImpossibleTimesAreRejected) {
    // Some have the right shape but an impossible field, such as 30 February or hour 24. Others
    // break the shape: a space for the T, a one-digit month, a trailing Z, or a plus sign that a
    // lenient number parser would let through.
    for (const char* text : {"2024-02-30T00:00:00", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
                             "2024-00-10T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00",
                             "0000-01-01T00:00:00", "2024-01-01 00:00:00", "2024-1-01T00:00:00",
                             "2024-01-01T00:00:00Z", "", "abcd-ef-ghTij:kl:mn", "+024-01-01T00:00:00"}) {
        EXPECT_FALSE(DateTime::ParseIso8601(text).has_value()) << text;
    }
    // FromCivil has no empty result to return, so an impossible date gives MinValue. Equality
    // ignores the kind, so the kind is not tested here.
    EXPECT_EQ(DateTime::FromCivil(2023, 2, 29, 0, 0, 0, DateTimeKind::Utc), DateTime::MinValue());
}

TEST(DateTimeTest, UtcAndUnspecifiedBinariesKeepTheTicksVerbatim) {
    for (const DateTime& t : {DateTime::MinValue(), DateTime::FromCivil(2024, 6, 1, 8, 30, 15), DateTime::MaxValue()}) {
        const DateTime utc = DateTime::FromTicks(t.Ticks(), DateTimeKind::Utc);
        // UTC is marked by bit 62. The largest tick count is about 3.16e18 and 2^62 is about
        // 4.61e18, so the mark never collides with the ticks.
        EXPECT_EQ(utc.ToBinary(), t.Ticks() | (int64_t{1} << 62));
        EXPECT_EQ(t.ToBinary(), t.Ticks());
        for (const DateTime& original : {t, utc}) {
            const DateTime back = DateTime::FromBinary(original.ToBinary());
            EXPECT_EQ(back.Ticks(), original.Ticks());
            EXPECT_EQ(back.Kind(), original.Kind());
        }
    }
}

TEST(DateTimeTest, LocalBinaryHoldsTheUtcInstant) {
    KORVUN_SKIP_UNLESS_TZ_WORKS();
    ScopedTz tz(kPlusTwo);
    const DateTime local = DateTime::FromCivil(2024, 5, 1, 12, 0, 0, DateTimeKind::Local);
    const int64_t binary = local.ToBinary();
    EXPECT_LT(binary, 0);  // the local flag is the top bit
    // The mask drops the two top bits and leaves the ticks. Noon two hours east of UTC is stored
    // as 10:00.
    EXPECT_EQ(binary & 0x3FFF'FFFF'FFFF'FFFFll, DateTime::FromCivil(2024, 5, 1, 10).Ticks());
    // Just after MinValue the UTC instant falls before year 1 and wraps around.
    for (const DateTime& t : {local, DateTime::FromCivil(1, 1, 1, 0, 30, 0, DateTimeKind::Local)}) {
        // For the second value, 00:30 less two hours is 5,400 seconds before year 1, or
        // -54,000,000,000 ticks, and it must still read back as 00:30.
        const DateTime back = DateTime::FromBinary(t.ToBinary());
        EXPECT_EQ(back.Kind(), DateTimeKind::Local);
        EXPECT_EQ(back.Ticks(), t.Ticks()) << t.ToIso8601();
    }
}

TEST(DateTimeTest, LocalTimeSavedInBerlinIsTheSameInstantInNewYork) {
    KORVUN_SKIP_UNLESS_TZ_WORKS();
    if (!HaveZone("Europe/Berlin") || !HaveZone("America/New_York")) GTEST_SKIP() << "no tzdata";
    struct Case {
        int month, day;
        int newYorkHour;  // for noon in Berlin
    };
    // Summer, winter, and the week when only America has moved its clocks.
    for (const Case& c : {Case{7, 15, 6}, Case{1, 15, 6}, Case{3, 20, 7}}) {
        ScopedTz tz("Europe/Berlin");
        const DateTime berlin = DateTime::FromCivil(2023, c.month, c.day, 12, 0, 0, DateTimeKind::Local);
        // The binary form and the UTC instant must both be taken before the zone changes, because
        // converting a local time uses whichever zone is set at that moment.
        const int64_t binary = berlin.ToBinary();
        const DateTime instant = berlin.ToUtc();
        ScopedTz::Use("America/New_York");
        const DateTime newYork = DateTime::FromBinary(binary);
        SCOPED_TRACE(newYork.ToIso8601());
        EXPECT_EQ(newYork.Kind(), DateTimeKind::Local);
        EXPECT_EQ(newYork.Day(), c.day);
        EXPECT_EQ(newYork.Hour(), c.newYorkHour);
        EXPECT_EQ(newYork.ToUtc().Ticks(), instant.Ticks());
    }
}

TEST(DateTimeTest, TwiceOccurringLocalTimesKeepTheirInstant) {
    KORVUN_SKIP_UNLESS_TZ_WORKS();
    if (!HaveZone("Europe/Berlin")) GTEST_SKIP() << "no tzdata";
    ScopedTz tz("Europe/Berlin");
    // 2021-10-31 02:30 happened at 00:30Z (summer time) and again at 01:30Z.
    for (int utcHour : {0, 1}) {
        const DateTime utc = DateTime::FromCivil(2021, 10, 31, utcHour, 30, 0, DateTimeKind::Utc);
        const DateTime local = utc.ToLocal();
        EXPECT_EQ(local.Hour(), 2);
        // Both passes show the same wall time, so the binary form must also carry which of the two
        // instants was meant.
        EXPECT_EQ(DateTime::FromBinary(local.ToBinary()).ToUtc().Ticks(), utc.Ticks()) << utcHour;
        // Ticks and kind alone cannot decide this: the same wall time built by FromCivil below
        // means 01:30Z, yet the first pass must return 00:30Z.
        EXPECT_EQ(local.ToUtc().Ticks(), utc.Ticks()) << utcHour;
    }
    // A bare wall time that occurs twice means the later instant; a skipped one reads in winter time.
    EXPECT_EQ(DateTime::FromCivil(2021, 10, 31, 2, 30, 0, DateTimeKind::Local).ToUtc().Hour(), 1);
    // Clocks jumped from 02:00 to 03:00 that day, so 02:30 never occurred; at the winter offset of
    // one hour it becomes 01:30Z.
    EXPECT_EQ(DateTime::FromCivil(2021, 3, 28, 2, 30, 0, DateTimeKind::Local).ToUtc().Hour(), 1);
}

TEST(DateTimeTest, ConversionsUseTheProcessTimeZone) {
    KORVUN_SKIP_UNLESS_TZ_WORKS();
    ScopedTz tz(kPlusTwo);
    // Two hours on from 23:00 on New Year's Eve carries into the day, the month and the year at
    // once.
    const DateTime utc = DateTime::FromCivil(2024, 12, 31, 23, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocal();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToIso8601(), "2025-01-01T01:00:00");
    EXPECT_EQ(local.ToUtc().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.ToUtc().Ticks(), utc.Ticks());
    // Unspecified counts as UTC when going local, and as local when going to UTC.
    const DateTime plain = DateTime::FromTicks(utc.Ticks());
    EXPECT_EQ(plain.ToLocal().Ticks(), local.Ticks());
    // The same unspecified 23:00 is now taken as local, so two hours come off, where ToLocal added
    // two.
    EXPECT_EQ(plain.ToUtc().Hour(), 21);
}

TEST(DateTimeTest, ArithmeticAndComparisonUseTicksOnly) {
    const DateTime a = DateTime::FromCivil(2024, 3, 1);
    const DateTime b = a.AddSeconds(90.5);
    EXPECT_DOUBLE_EQ(b - a, 90.5);
    // The arguments run from start to end, the reverse of the subtraction above.
    EXPECT_DOUBLE_EQ(DateTime::TotalSecondsBetween(a, b), 90.5);
    EXPECT_DOUBLE_EQ(DateTime::TotalSecondsBetween(b, a), -90.5);
    EXPECT_LT(a, b);
    EXPECT_EQ(a.AddSeconds(-1).ToIso8601(), "2024-02-29T23:59:59");
    EXPECT_EQ(DateTime::FromTicks(5, DateTimeKind::Utc), DateTime::FromTicks(5, DateTimeKind::Local));
    // Adding seconds keeps the kind, although comparison ignores it.
    EXPECT_EQ(DateTime::FromTicks(5, DateTimeKind::Local).AddSeconds(1).Kind(), DateTimeKind::Local);
    // Results stop at the ends of the range instead of wrapping; 1e30 seconds is far beyond what
    // 64-bit ticks can hold.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1e30), DateTime::MaxValue());
}

TEST(DateTimeTest, PinnedClockMovesOnlyWhenAdvanced) {
    KORVUN_SKIP_UNLESS_TZ_WORKS();
    ScopedTz tz(kPlusTwo);
    const DateTime start = DateTime::FromCivil(2024, 7, 1, 9, 0, 0, DateTimeKind::Local);
    // Setting a time stops the clock from following the system, so from here it moves only through
    // Advance.
    Clock::Set(start);
    EXPECT_FALSE(Clock::following());
    EXPECT_EQ(Clock::Now(), start);
    EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
    // A sixtieth of a second is 166,666.67 ticks. Dropping the fraction on each of 3,600 frames
    // would lose 2,400 ticks, or 0.00024 seconds, far outside the tolerance below, so the
    // remainder has to be carried over.
    for (int frame = 0; frame < 3600; ++frame) Clock::Advance(1.0 / 60.0);
    EXPECT_NEAR(Clock::Now() - start, 60.0, 1e-6);
    // A UTC setting is read as the same instant in local time.
    Clock::Set(DateTime::FromCivil(2024, 7, 1, 7, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Clock::Now(), start);

    // The clock belongs to the whole process, so without this call later tests would see a frozen
    // time.
    Clock::UseSystemClock();
    EXPECT_TRUE(Clock::following());
    // Built directly from Unix seconds, so the expected time does not rely on the local conversion
    // being tested.
    const DateTime wall = DateTime::FromTicks(
        DateTime::kUnixEpochTicks + static_cast<int64_t>(std::time(nullptr)) * DateTime::kTicksPerSecond,
        DateTimeKind::Utc);
    EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
    // std::time gives whole seconds and the two readings are taken at different moments, so a few
    // seconds of difference are allowed.
    EXPECT_LT(std::fabs(Clock::Now().ToUtc() - wall), 5.0);
}

}  // namespace
