// The record serialisation: CBOR bytes, and their Base64 text, of a named record.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/platform/RecordSerialiser.h"

using eng::RecordSerialiser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::MuteLog();
    for (const char* name : {"LocalQuest", "PlayerStats"}) {
        const auto fields = RecordSerialiser::FromBytes({data, size}, name);
        if (fields) {
            FUZZ_CHECK(fields->is_object());
            // What was read writes again and reads the same.
            const auto bytes = RecordSerialiser::ToBytes(name, *fields);
            FUZZ_CHECK(!bytes.empty());
            const auto again = RecordSerialiser::FromBytes(bytes, name);
            FUZZ_CHECK(again && *again == *fields);
        }
        // A small size limit holds too.
        (void)RecordSerialiser::FromBytes({data, size}, name, 64);
        (void)RecordSerialiser::FromText(fuzzing::Text(data, size), name);
    }
    return 0;
}
