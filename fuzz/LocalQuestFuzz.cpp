// A stored local quest: Base64 text of a CBOR record, as the save code loads it.
#include <cstdlib>
#include <ctime>

#include "FuzzSupport.h"
#include "engine/platform/Base64.h"

using korvun::LoadSave;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzing::SaveFixture fixture;
    // The first byte: the rest is the stored text itself, or the record's bytes (so the fuzzer
    // reaches the CBOR reader without having to find Base64 first).
    const std::string_view rest = fuzzing::Text(data + 1, size - 1);
    const std::string text = data[0] & 1 ? eng::Base64::Encode({data + 1, size - 1}) : std::string(rest);
    fixture.store().SetString("LocalQuest2", text);
    const auto quest = LoadSave::LoadLocalQuest(2);
    if (!quest) return 0;
    // A quest read saves and reads back the same.
    LoadSave::SaveLocalQuest(*quest, 2);
    const auto again = LoadSave::LoadLocalQuest(2);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->type == quest->type && again->_active == quest->_active);
    FUZZ_CHECK(again->_expires.ToUtc() == quest->_expires.ToUtc());
    FUZZ_CHECK(again->_monsterToKillIndex == quest->_monsterToKillIndex &&
               again->_treasureToCollectIndex == quest->_treasureToCollectIndex);
    FUZZ_CHECK(again->_amount == quest->_amount && again->_completed == quest->_completed);
    FUZZ_CHECK(again->_rewardIndex == quest->_rewardIndex && again->_rewardAmount == quest->_rewardAmount);
    return 0;
}
