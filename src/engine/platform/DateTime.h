#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar instant laid out like .NET's DateTime: 100 ns ticks since 0001-01-01 00:00:00 in
// the low 62 bits, the kind in the top two, so saved records exchange the same 64-bit binary.
// Arithmetic and comparisons look at the ticks only and ignore the kind, as .NET does.
class DateTime {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;  // MinValue, unspecified

    int64_t Ticks() const { return static_cast<int64_t>(data_ & kTicksMask); }
    DateTimeKind Kind() const;

    // Ticks outside [0, kMaxTicks] are clamped.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return {}; }
    static DateTime MaxValue() { return FromTicks(kMaxTicks); }

    // Local times are stored as their UTC instant and read back as local time in the zone
    // current at reading, i.e. the same instant; UTC and unspecified keep their ticks verbatim.
    int64_t ToBinary() const;
    // Never fails: out-of-range ticks are clamped (.NET would throw).
    static DateTime FromBinary(int64_t binary);

    // Fields out of range (month 13, Feb 30, hour 24, year 0...) give MinValue.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday

    // Rounded to whole ticks; the result is clamped to the representable range.
    DateTime AddSeconds(double seconds) const;
    // Seconds from `from` to `to` (positive when `to` is later).
    static double TotalSecondsBetween(const DateTime& from, const DateTime& to);
    double operator-(const DateTime& other) const { return TotalSecondsBetween(other, *this); }

    bool operator==(const DateTime& o) const { return Ticks() == o.Ticks(); }
    std::strong_ordering operator<=>(const DateTime& o) const { return Ticks() <=> o.Ticks(); }

    // In the process time zone (TZ honoured). Unspecified counts as UTC for ToLocal and as
    // local for ToUtc, like .NET.
    DateTime ToLocal() const;
    DateTime ToUtc() const;

    // "YYYY-MM-DDTHH:MM:SS"; sub-second ticks are dropped.
    std::string ToIso8601() const;
    // Accepts exactly the form ToIso8601 writes.
    static std::optional<DateTime> ParseIso8601(std::string_view text,
                                                DateTimeKind kind = DateTimeKind::Unspecified);

private:
    static constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    static constexpr uint64_t kKindMask = 0xC000'0000'0000'0000ull;
    static constexpr uint64_t kKindUtc = 0x4000'0000'0000'0000ull;
    static constexpr uint64_t kKindLocal = 0x8000'0000'0000'0000ull;
    // A local time that occurs twice (clocks going back), marking its daylight-saving instance.
    static constexpr uint64_t kKindLocalAmbiguousDst = 0xC000'0000'0000'0000ull;

    constexpr explicit DateTime(uint64_t data) : data_(data) {}
    static DateTime LocalFromUtcTicks(int64_t utcTicks);
    int64_t LocalToUtcTicks() const;

    uint64_t data_ = 0;
};

// The engine's local clock. Game code reads it instead of the wall clock so the driver can pin
// and step time. Single-threaded, like the rest of the game loop.
class Clock {
public:
    static DateTime Now();                // local kind
    static void Set(DateTime localNow);   // pins the clock; UTC input is converted to local
    static void Advance(double seconds);  // moves a pinned clock; ignored while following
    static void UseSystemClock();
    static bool following() { return following_; }

    static DateTime SystemNow();  // local kind, straight from the real clock

private:
    static inline bool following_ = true;
    static inline DateTime base_;
    static inline double advanced_ = 0;  // seconds, kept apart from base_ so 1/60 steps don't drift
};

}  // namespace eng
