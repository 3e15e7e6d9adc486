// The stored date-time text (the binary form in decimal) and the driver's ISO 8601 clock text.
#include <cstdlib>
#include <ctime>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/DateTime.h"
#include "game/persistence/PlayerRecord.h"

using eng::DateTime;
using korvun::LoadSave;
using korvun::PlayerRecord;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight saving: local times that occur twice or never.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

namespace {

void Exercise(const DateTime& t) {
    FUZZ_CHECK(t.Ticks() >= 0 && t.Ticks() <= DateTime::kMaxTicks);
    const int year = t.Year();
    FUZZ_CHECK(year >= 1 && year <= 9999);
    FUZZ_CHECK(t.Month() >= 1 && t.Month() <= 12 && t.Day() >= 1 && t.Day() <= 31);
    FUZZ_CHECK(t.DayOfWeek() >= 0 && t.DayOfWeek() <= 6);
    (void)t.ToLocal().ToIso8601();
    (void)t.ToUtc().ToIso8601();
    (void)t.AddSeconds(86'400.0 * 365 * 10'000);
    (void)t.AddSeconds(-86'400.0 * 365 * 10'000);
    (void)DateTime::TotalSecondsBetween(DateTime::MinValue(), t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzzing::Text(data, size));
    fuzzing::SaveFixture fixture;
    const PlayerRecord::Field& field = PlayerRecord::Of(&korvun::PlayerStats::lastTreasureGeneration);
    fixture.store().SetString(field.key, text);
    LoadSave::LoadField(field);
    const DateTime loaded = korvun::Globals::playerStats.lastTreasureGeneration;
    Exercise(loaded);
    // Saved and loaded again, the instant stays; within a day of either end of the range the
    // zone's offset may push it against the end, where it is clamped.
    LoadSave::SaveField(field, false);
    LoadSave::LoadField(field);
    const bool nearAnEnd = loaded.Ticks() < DateTime::kTicksPerDay || loaded.Ticks() > DateTime::kMaxTicks - DateTime::kTicksPerDay;
    if (!nearAnEnd) FUZZ_CHECK(korvun::Globals::playerStats.lastTreasureGeneration.ToUtc() == loaded.ToUtc());

    for (const auto kind : {eng::DateTimeKind::Unspecified, eng::DateTimeKind::Local}) {
        const auto parsed = DateTime::ParseIso8601(text, kind);
        if (!parsed) continue;
        Exercise(*parsed);
        // Only the form it writes is read.
        FUZZ_CHECK(parsed->ToIso8601() == text);
    }
    return 0;
}
