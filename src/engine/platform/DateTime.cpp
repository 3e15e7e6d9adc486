/*
 * Keeps calendar time as 64-bit tick counts with a kind in the top bits, and converts between
 * ticks, calendar fields, UTC, local time, stored binaries and text. Calendar fields go through a
 * day count relative to 1970, and zone conversions ask the system for the offset at an instant.
 * Values built from computed ticks are clamped to the years 1 to 9999 before the kind bits are
 * added, so the two cannot overlap. The clock at the end either follows the system or returns a
 * pinned time plus the seconds advanced since.
 */
#include "engine/platform/DateTime.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

// One more than the largest value the 62 tick bits can hold; the stored form of negative UTC ticks
// wraps around at this point.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01

int64_t Clamp(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks); }

// Plain division rounds toward zero, which is wrong for times before 1970: -1 / 10 is 0, but the
// floor is -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[static_cast<size_t>(m - 1)];
}

bool ValidCivil(int y, int m, int d, int h, int mi, int s) {
    // The month is checked before DaysInMonth runs, because that function uses it as an array
    // index.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m) && h >= 0 &&
           h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

// Proleptic Gregorian day counting (H. Hinnant's algorithms), relative to 1970-01-01.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so the leap day falls at the end and month lengths follow one
    // formula. For 1970-01-01 the year becomes 1969, era 4 and year 369 of it; doy is 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719'468;
    const int64_t era = FloorDiv(z, 146'097);
    const int64_t doe = z - era * 146'097;
    // The divisions take the leap days out before dividing by 365. For day 0, doe is 135080, and
    // (135080 - 92 + 3 - 0) / 365 gives 369, the year that DaysFromCivil started from.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / DateTime::kTicksPerDay - kDaysTo1970); }

// UTC offset of the process time zone at a Unix instant, in seconds.
int64_t OffsetAt(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm tm {};
    // If the system cannot convert the instant, local time is treated as UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

int64_t UnixSeconds(int64_t ticks) {
    return FloorDiv(ticks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond);
}

}  // namespace

DateTimeKind DateTime::Kind() const {
    switch (data_ & kKindMask) {
        case 0: return DateTimeKind::Unspecified;
        case kKindUtc: return DateTimeKind::Utc;
        // Both local patterns land here: the plain one and the one marking the earlier of two
        // equal wall times.
        default: return DateTimeKind::Local;
    }
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    // A local value made here never carries the mark for a repeated wall time, so converting it to
    // UTC picks the later instant.
    const uint64_t bits = kind == DateTimeKind::Utc ? kKindUtc : kind == DateTimeKind::Local ? kKindLocal : 0;
    return DateTime(static_cast<uint64_t>(Clamp(ticks)) | bits);
}

DateTime DateTime::LocalFromUtcTicks(int64_t utcTicks) {
    const int64_t secs = UnixSeconds(utcTicks);
    const int64_t offset = OffsetAt(secs);
    const int64_t localSecs = secs + offset;
    // The same wall time may also be reached from another offset (clocks going back); the
    // earlier of the two instants is flagged so converting back finds this one again.
    bool earlierOfTwo = false;
    // Say the offset drops from +2h to +1h at 01:00 UTC. The instant 00:30 UTC shows 02:30; the
    // probe a day later finds +1h, under which 02:30 is 01:30 UTC, and +1h is indeed in force
    // then. Since 00:30 is before 01:30, the value is flagged.
    for (int64_t probe : {secs - kSecondsPerDay, secs + kSecondsPerDay}) {
        const int64_t other = OffsetAt(probe);
        if (other == offset) continue;
        const int64_t otherSecs = localSecs - other;
        if (OffsetAt(otherSecs) == other && secs < otherSecs) earlierOfTwo = true;
    }
    const uint64_t ticks = static_cast<uint64_t>(Clamp(utcTicks + offset * kTicksPerSecond));
    return DateTime(ticks | (earlierOfTwo ? kKindLocalAmbiguousDst : kKindLocal));
}

int64_t DateTime::LocalToUtcTicks() const {
    const int64_t ticks = Ticks();
    const int64_t wallSecs = UnixSeconds(ticks);
    // Offsets in force a day either side cover any single transition near this wall time.
    const int64_t before = OffsetAt(wallSecs - kSecondsPerDay);
    const int64_t after = OffsetAt(wallSecs + kSecondsPerDay);
    const int64_t here = OffsetAt(wallSecs);
    int64_t lo = INT64_MAX, hi = INT64_MIN;  // smallest and largest offset that reaches this wall time
    for (int64_t o : {before, here, after}) {
        // An offset counts only if it is in force at the instant it leads to. For a repeated 02:30
        // both +2h and +1h pass, and the larger one gives the earlier instant. For a 02:30 skipped
        // by a change from +1h to +2h neither passes, so lo stays above hi; taking +1h gives 01:30
        // UTC, which reads back as 03:30.
        if (OffsetAt(wallSecs - o) != o) continue;
        lo = std::min(lo, o);
        hi = std::max(hi, o);
    }
    int64_t offset;
    if (lo > hi) {
        offset = before;  // a skipped wall time (clocks going forward) reads in the earlier offset
    } else {
        // A twice-occurring wall time means the later instant unless flagged as the earlier one.
        offset = (data_ & kKindMask) == kKindLocalAmbiguousDst ? hi : lo;
    }
    return ticks - offset * kTicksPerSecond;
}

int64_t DateTime::ToBinary() const {
    if (Kind() != DateTimeKind::Local) return static_cast<int64_t>(data_);
    int64_t stored = LocalToUtcTicks();
    if (stored < 0) stored += kTicksCeiling;  // near MinValue east of Greenwich
    // Only the plain local pattern is written. The mark for a repeated wall time need not be
    // stored, since LocalFromUtcTicks works it out again from the instant.
    return static_cast<int64_t>(static_cast<uint64_t>(stored) | kKindLocal);
}

DateTime DateTime::FromBinary(int64_t binary) {
    const uint64_t data = static_cast<uint64_t>(binary);
    // Both local patterns have this bit set, so one test covers them.
    if (data & kKindLocal) {
        int64_t ticks = static_cast<int64_t>(data & kTicksMask);
        // Undoes the wrap made by ToBinary. Values within a day of the ceiling lie far above
        // kMaxTicks, so no valid instant is mistaken for a negative one.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        return LocalFromUtcTicks(ticks);
    }
    return DateTime(static_cast<uint64_t>(Clamp(static_cast<int64_t>(data & kTicksMask))) | (data & kKindMask));
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    if (!ValidCivil(year, month, day, hour, minute, second)) return FromTicks(0, kind);
    const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    const int64_t secs = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    return FromTicks(secs * kTicksPerSecond, kind);
}

int DateTime::Year() const { return CivilOf(Ticks()).year; }
int DateTime::Month() const { return CivilOf(Ticks()).month; }
int DateTime::Day() const { return CivilOf(Ticks()).day; }
int DateTime::Hour() const { return static_cast<int>(Ticks() / (3600 * kTicksPerSecond) % 24); }
int DateTime::Minute() const { return static_cast<int>(Ticks() / (60 * kTicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(Ticks() / kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(Ticks() / 10'000 % 1000); }
// Tick 0 gives (0 + 1) % 7 = 1, which is Monday when Sunday is 0.
int DateTime::DayOfWeek() const { return static_cast<int>((Ticks() / kTicksPerDay + 1) % 7); }  // 0001-01-01 was a Monday

DateTime DateTime::AddSeconds(double seconds) const {
    const double delta = seconds * static_cast<double>(kTicksPerSecond);
    int64_t ticks;
    // NaN leaves the time unchanged, and shifts as large as the whole range are settled before
    // rounding, because llround has no usable result for a value beyond 64 bits. What remains is
    // smaller than kMaxTicks either way, so the sum cannot overflow and FromTicks clamps it.
    if (std::isnan(delta)) {
        ticks = Ticks();
    } else if (delta >= static_cast<double>(kMaxTicks)) {
        ticks = kMaxTicks;
    } else if (delta <= -static_cast<double>(kMaxTicks)) {
        ticks = 0;
    } else {
        ticks = Ticks() + std::llround(delta);
    }
    return FromTicks(ticks, Kind());
}

double DateTime::TotalSecondsBetween(const DateTime& from, const DateTime& to) {
    // Subtracting as integers first keeps the full tick precision of close times; a tick count
    // near the present is too large for a double to hold exactly.
    return static_cast<double>(to.Ticks() - from.Ticks()) / static_cast<double>(kTicksPerSecond);
}

DateTime DateTime::ToLocal() const {
    if (Kind() == DateTimeKind::Local) return *this;
    return LocalFromUtcTicks(Ticks());
}

DateTime DateTime::ToUtc() const {
    if (Kind() == DateTimeKind::Utc) return *this;
    return FromTicks(LocalToUtcTicks(), DateTimeKind::Utc);
}

std::string DateTime::ToIso8601() const {
    const Civil c = CivilOf(Ticks());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text, DateTimeKind kind) {
    static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    // Checked here as well because FromCivil would turn an impossible date such as Feb 30 into
    // MinValue, which a caller could not tell from a real result.
    if (!ValidCivil(y, mo, d, h, mi, s)) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s, kind);
}

DateTime Clock::SystemNow() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t utc = DateTime::kUnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * DateTime::kTicksPerSecond +
                        ts.tv_nsec / 100;
    return DateTime::FromTicks(utc, DateTimeKind::Utc).ToLocal();
}

// A pinned clock adds the total to the base on each read, so rounding to ticks does not build up.
// It moves the wall time itself and does not jump at clock changes.
DateTime Clock::Now() { return following_ ? SystemNow() : base_.AddSeconds(advanced_); }

void Clock::Set(DateTime localNow) {
    switch (localNow.Kind()) {
        case DateTimeKind::Local: base_ = localNow; break;
        case DateTimeKind::Utc: base_ = localNow.ToLocal(); break;
        // Ticks without a kind are taken as local here; ToLocal would read them as UTC and shift
        // them.
        case DateTimeKind::Unspecified: base_ = DateTime::FromTicks(localNow.Ticks(), DateTimeKind::Local); break;
    }
    advanced_ = 0;
    following_ = false;
}

void Clock::Advance(double seconds) {
    if (!following_) advanced_ += seconds;
}

void Clock::UseSystemClock() {
    // The old base_ may stay, because Now ignores it while following and only Set, which replaces
    // it, pins the clock again.
    following_ = true;
    advanced_ = 0;
}

}  // namespace eng
