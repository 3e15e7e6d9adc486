// A stored indexed text (six digits per catalogue index) as the save code loads it.
#include <vector>

#include "FuzzSupport.h"

using korvun::LoadSave;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzing::SaveFixture fixture;
    // The first byte: how many entries the catalogue has, and whether it has gaps.
    const int32_t highest = data[0] & 0x7f;
    const bool gaps = (data[0] & 0x80) != 0;
    const LoadSave::ExistIndexInArray exists = [](int32_t i) { return i % 3 != 0; };
    const LoadSave::ExistIndexInArray check = gaps ? exists : LoadSave::ExistIndexInArray(LoadSave::ExistGoldDelegate);
    fixture.store().SetString("FuzzStates", std::string(fuzzing::Text(data + 1, size - 1)));

    std::vector<int32_t> states{7, 7, 7};
    LoadSave::LoadIndexedArray(highest, check, states, "FuzzStates");
    FUZZ_CHECK(states.size() == static_cast<size_t>(highest));
    for (size_t i = 0; i < states.size(); ++i) {
        FUZZ_CHECK(states[i] >= 0 && states[i] <= LoadSave::kIndexedMax);
        if (!check(static_cast<int32_t>(i + 1))) FUZZ_CHECK(states[i] == 0);
    }
    // What was read is written back and reads the same.
    LoadSave::SaveIndexedArray(highest, states, "FuzzStates", false);
    std::vector<int32_t> again;
    LoadSave::LoadIndexedArray(highest, check, again, "FuzzStates");
    FUZZ_CHECK(again == states);
    return 0;
}
