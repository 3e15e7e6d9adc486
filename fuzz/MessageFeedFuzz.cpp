// What the message feed downloads: the feed's JSON, read into messages, and their pictures.
#include <string>

#include "FuzzSupport.h"
#include "engine/gfx/Text.h"
#include "engine/platform/HttpChecks.h"
#include "engine/gfx/PixelImage.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/platform/UrlOpener.h"
#include "game/online/ServerMessage.h"
#include "platform/sdl/SdlPictureDecoder.h"

using korvun::JsonHelper;
using Message = korvun::ServerMessage::ServerMessageJSON;

// The same bytes are tried first as feed text and then as a PNG, so one run can reach either
// reader; input that suits neither ends with nothing checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::MuteLog();
    const std::string_view text = fuzzing::Text(data, size);

    if (const auto feed = JsonHelper::FromJson<Message>(text)) {
        // Messages write again and read the same.
        const auto again = JsonHelper::FromJson<Message>(JsonHelper::ToJson(*feed));
        // Equal sizes are checked before the loop, which indexes both lists with one counter.
        FUZZ_CHECK(again && again->size() == feed->size());
        for (size_t i = 0; i < feed->size(); ++i) {
            const Message& m = (*feed)[i];
            FUZZ_CHECK(m.ToJson() == (*again)[i].ToJson());
            for (const std::string* t : {&m.TitleText, &m.Text1, &m.Text2, &m.Text3, &m.URLButtonText1, &m.URLButtonText2})
                (void)eng::TextLayout::StripTags(*t);
            for (const std::string* link : {&m.URL1, &m.URL2}) {
                // A refused link has nothing more to prove; the two checks below bind only what
                // IsSafe accepts.
                if (!eng::UrlOpener::IsSafe(*link)) continue;
                FUZZ_CHECK(link->rfind("http://", 0) == 0 || link->rfind("https://", 0) == 0);
                // Without the cast, a byte from 0x80 up is negative where char is signed and would
                // fail the comparison.
                for (const char c : *link) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
            }
        }
    }

    // A picture: the checks before decoding, then the decoder, which must agree with them.
    if (eng::HttpChecks::IsPng(text)) {
        const auto declared = eng::HttpChecks::PngHeaderSize(text);
        FUZZ_CHECK(declared && declared->width <= eng::HttpChecks::kMaxPictureSide &&
                   declared->height <= eng::HttpChecks::kMaxPictureSide);
        // Static, so one decoder serves the inputs of the process instead of being built again per
        // picture.
        static eng::sdl::SdlPictureDecoder decoder;
        eng::PixelImage image;
        std::string why;
        // The decoder may refuse a picture; sizes are compared only when it succeeds.
        if (decoder.DecodePng(text, image, why))
            FUZZ_CHECK(image.width == declared->width && image.height == declared->height);
    }
    return 0;
}
