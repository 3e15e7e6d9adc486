// The cloud backup's saved text: a header line with length and checksum, then the record.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Base64.h"
#include "game/persistence/CloudRecord.h"
#include "game/persistence/PlayerRecord.h"

using korvun::CloudRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzing::MuteLog();
    korvun::Globals::Reset();
    // The first byte: the rest is the whole text, or the record's bytes under a good header (so
    // the fuzzer reaches the field checks without having to find a checksum first).
    const std::string text = data[0] & 1 ? CloudRecord::Frame(eng::Base64::Encode({data + 1, size - 1}), "fuzz")
                                         : std::string(fuzzing::Text(data + 1, size - 1));
    const CloudRecord::Limits limits = CloudRecord::Limits::Of(korvun::Globals::playerStats);
    std::string why;
    const auto record = CloudRecord::Read(text, limits, why);
    if (!record) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    // A record that was taken writes again and reads the same.
    const std::string payload = CloudRecord::Payload(*record);
    FUZZ_CHECK(!payload.empty());
    const auto again = CloudRecord::Read(CloudRecord::Frame(payload, "again"), limits, why);
    FUZZ_CHECK(again);
    FUZZ_CHECK(korvun::PlayerRecord::ToJson(*again) == korvun::PlayerRecord::ToJson(*record));
    return 0;
}
