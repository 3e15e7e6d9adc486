// A stored byte text (three digits per byte) as the save code loads it.
#include <vector>

#include "FuzzSupport.h"

using korvun::LoadSave;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzing::SaveFixture fixture;
    const int32_t count = data[0];  // the entries the caller asks for
    fixture.store().SetString("FuzzBytes", std::string(fuzzing::Text(data + 1, size - 1)));

    const std::vector<uint8_t> bytes = LoadSave::LoadBytesArray(count, "FuzzBytes");
    FUZZ_CHECK(bytes.size() == static_cast<size_t>(count));
    LoadSave::SaveBytesArray(bytes, "FuzzBytes");
    FUZZ_CHECK(LoadSave::LoadBytesArray(count, "FuzzBytes") == bytes);
    return 0;
}
