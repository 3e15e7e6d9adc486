// Base64 as the saved records and the cloud backup hold it.
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = eng::Base64::Decode(fuzzing::Text(data, size));
    // Strict decoding: only the one text that encodes them gives the bytes.
    if (decoded) FUZZ_CHECK(eng::Base64::Encode(*decoded) == fuzzing::Text(data, size));
    const std::string encoded = eng::Base64::Encode({data, size});
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    const auto back = eng::Base64::Decode(encoded);
    FUZZ_CHECK(back && *back == std::vector<uint8_t>(data, data + size));
    return 0;
}
