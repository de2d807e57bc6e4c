// Fuzz target: any bytes as a cover picture. The image decoder must either hand back a picture
// whose pixel store matches its size, or a reason; never crash, hang or read out of bounds.
// Built with clang's libFuzzer by scripts/fuzz.sh; depends on platform/net's decoder only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/sdl/SdlImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::net::SdlImageDecoder decoder;
    std::string error;
    auto texture = decoder.DecodeBytes(data, size, "fuzz", error);
    if (texture) {
        const size_t expected = static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4;
        if (texture->Width() <= 0 || texture->Height() <= 0 || texture->Rgba().size() != expected) std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
