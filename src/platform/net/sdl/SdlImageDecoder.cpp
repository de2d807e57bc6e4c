/*
 * Turns a PNG or JPEG file into a Texture of tightly packed RGBA rows, checking the raw bytes
 * before SDL2_image sees them. Decode reads the whole file; DecodeBytes tests the signature, the
 * PNG chunk chain and the size in the header, so a picture whose header claims too many pixels is
 * refused before memory for them is taken. ToTexture then takes over the decoded surface, converts
 * it and copies the pixels out. A failed step ends in nullptr with the reason in error.
 */
#include "platform/net/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

namespace platform::net {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::shared_ptr<const ui::Texture> SdlImageDecoder::Decode(const std::string& path, std::string& error) const {
    std::vector<uint8_t> bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "the file cannot be read";
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
        return nullptr;
    }
    return DecodeBytes(bytes.data(), bytes.size(), std::filesystem::path(path).filename().string(), error);
}

std::shared_ptr<const ui::Texture> SdlImageDecoder::DecodeBytes(const uint8_t* data, size_t size,
                                                                const std::string& name, std::string& error) const {
    static constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is tested before the bytes, so short or empty data is not read past its end.
    const bool png = size >= sizeof(PNG_SIGNATURE) && std::memcmp(data, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) == 0;
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!png && !jpeg) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (png) {
        error = PngProblem(data, size);
        if (!error.empty()) return nullptr;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (!HeaderSize(data, size, png, width, height, error)) return nullptr;
    // The product is taken in 64 bits because in 32 it could wrap: 65536 x 65536 would come out as
    // 0.
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE || uint64_t{width} * height > MAX_PIXELS) {
        error = "too large for a cover: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "too large for a picture";
        return nullptr;
    }
    // SDL reads straight from data without copying it, so the bytes must outlive the decoding;
    // Decode's vector does.
    SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!bytes) {
        error = SDL_GetError();
        return nullptr;
    }
    // The 1 makes SDL2_image close the stream on success and failure alike. A null surface is
    // passed on, and ToTexture turns it into the error.
    return ToTexture(IMG_LoadTyped_RW(bytes, 1, png ? "PNG" : "JPG"), name, error);
}

bool SdlImageDecoder::HeaderSize(const uint8_t* data, size_t size, bool png, uint32_t& width, uint32_t& height,
                                 std::string& error) {
    // Reads two bytes, high first, with no bounds test of its own; the code below checks size
    // before each use.
    auto be16 = [data](size_t at) { return (uint32_t{data[at]} << 8) | uint32_t{data[at + 1]}; };
    if (png) {
        // IHDR comes first: length 13 at byte 8, width and height at bytes 16 and 20.
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
            error = "damaged: the picture's header chunk is missing";
            return false;
        }
        width = (be16(16) << 16) | be16(18);
        height = (be16(20) << 16) | be16(22);
        return true;
    }
    // JPEG: markers from the start of image up to the first frame header (SOF0..SOF15 but the
    // DHT, JPG and DAC markers that share the range), which holds height and width.
    size_t at = 2;
    // Four bytes cover a marker and the length after it. Each pass that stays in the loop moves at
    // forward by at least one, so it ends even on a length of 0.
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            error = "damaged: bytes between the picture's markers";
            return false;
        }
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            at += 2;
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The width's last byte is at + 8, so nine bytes are needed; a shorter header leaves
            // the loop for the cut-short error.
            if (at + 9 > size) break;
            height = be16(at + 5);
            width = be16(at + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9) {
            error = "damaged: the picture has no frame header";
            return false;
        }
        // The stored length counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 leads to 2 + 2 + 16 = 20.
        at += 2 + be16(at + 2);
    }
    error = "cut short: the picture ends before its frame header";
    return false;
}

std::string SdlImageDecoder::PngProblem(const uint8_t* data, size_t size) {
    auto be32 = [data](size_t at) {
        return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
               uint32_t{data[at + 3]};
    };
    size_t at = 8;             // past the signature
    while (at + 12 <= size) {  // length, type, CRC
        const uint32_t length = be32(at);
        // The loop condition keeps size - at - 12 from wrapping, and subtracting avoids a sum that
        // could overflow. In a 57-byte file, at = 8 leaves 37, so a length of 13 passes and the
        // next chunk starts at 33.
        if (length > size - at - 12) return "damaged: a chunk runs past the end of the file";
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return {};
        at += 12 + length;
    }
    return "cut short: the picture's end chunk is missing";
}

std::shared_ptr<const ui::Texture> SdlImageDecoder::ToTexture(SDL_Surface* image, const std::string& name,
                                                              std::string& error) {
    // Owned from the first line, so each return below frees the surface, as does an exception.
    Surface loaded(image);
    if (!loaded) {
        error = IMG_GetError();
        if (error.empty()) error = "not an image";
        return nullptr;
    }
    // RGBA32 is R, G, B, A in memory on every machine, the Texture's layout.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    try {
        const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba.get());
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        // pitch may be wider than the row's pixels because of padding, so rows are copied singly:
        // 3 pixels take 12 bytes even where the pitch is 16.
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y), src + static_cast<size_t>(y) * rgba->pitch,
                        rowBytes);
        }
        SDL_UnlockSurface(rgba.get());
        return std::make_shared<const ui::Texture>(rgba->w, rgba->h, std::move(pixels), name);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to hold it";
        return nullptr;
    }
}

}  // namespace platform::net
