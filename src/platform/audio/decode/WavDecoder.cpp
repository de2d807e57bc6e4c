/*
 * Walks the chunks of a WAV file in order and streams the first data chunk into a ClipWriter.
 * Decode checks the header, then lets ParseFormat fill a Format that must be known before the
 * samples arrive, because it sets the frame size and the conversion. ReadSamples then reads blocks
 * of whole frames and WriteBlock turns each into native 16-bit or float values. All steps share
 * one ifstream, so each must leave its position where the next expects it.
 */
#include "platform/audio/decode/WavDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/decode/ClipWriter.h"

namespace platform::audio {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr size_t BLOCK_FRAMES = 16384;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by 24
// would not fit.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The size is 32 bits in the file but held in 64, so adding the pad byte to 0xFFFFFFFF cannot wrap
// to zero.
struct Chunk {
    std::string id;
    uint64_t size = 0;
};

bool ReadChunkHeader(std::ifstream& in, Chunk& chunk) {
    std::array<unsigned char, 8> b{};
    if (!in.read(reinterpret_cast<char*>(b.data()), b.size())) return false;
    chunk.id.assign(reinterpret_cast<const char*>(b.data()), 4);
    chunk.size = U32(b.data() + 4);
    return true;
}

bool ParseFormat(std::ifstream& in, uint64_t size, Format& f, std::string& error) {
    // 16 bytes cover the fields read below, up to the bit depth at offset 14. The upper limit
    // keeps a corrupt size from causing a huge allocation.
    if (size < 16 || size > 1024) {
        error = "its format chunk is malformed";
        return false;
    }
    std::vector<unsigned char> b(size);
    if (!in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(size))) {
        error = "its format chunk is cut short";
        return false;
    }
    f.tag = U16(&b[0]);
    f.channels = U16(&b[2]);
    f.rate = static_cast<int>(std::min<uint32_t>(U32(&b[4]), INT32_MAX));
    f.blockAlign = U16(&b[12]);
    f.bits = U16(&b[14]);
    // The extensible header carries the real format in the first two bytes of its sub-format GUID.
    if (f.tag == FORMAT_EXTENSIBLE && size >= 26) f.tag = U16(&b[24]);
    const bool pcm16 = f.tag == FORMAT_PCM && f.bits == 16;
    const bool float32 = f.tag == FORMAT_FLOAT && f.bits == 32;
    if (!pcm16 && !float32) {
        error = "unsupported WAV encoding (format " + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
                " bits; only 16-bit PCM and 32-bit float are read)";
        return false;
    }
    // Later code relies on this: blockAlign is the exact size of a frame and never zero, so Decode
    // and ReadSamples can divide by it. Stereo 16-bit must give 2 * 16 / 8 = 4.
    if (f.channels < 1 || f.blockAlign != f.channels * f.bits / 8) {
        error = "its format chunk is inconsistent";
        return false;
    }
    return true;
}

// Converts `frames` frames of raw little-endian sample data and hands them to the writer.
void WriteBlock(const unsigned char* raw, size_t frames, const Format& f, ClipWriter& writer, std::vector<int16_t>& pcm,
                std::vector<float>& floats) {
    const size_t samples = frames * f.channels;
    if (f.bits == 16) {
        // The cast restores the sign: bytes FF FF become 0xFFFF, then -1.
        for (size_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(U16(&raw[2 * i]));
        writer.Write(pcm.data(), frames);
    } else {
        for (size_t i = 0; i < samples; ++i) {
            const uint32_t bits = U32(&raw[4 * i]);
            std::memcpy(&floats[i], &bits, sizeof bits);  // a bit copy, as std::bit_cast (not in every libc++)
        }
        writer.Write(floats.data(), frames);
    }
}

// Streams `bytes` of sample data into the writer; returns the bytes actually read.
uint64_t ReadSamples(std::ifstream& in, uint64_t bytes, const Format& f, ClipWriter& writer) {
    const size_t frameBytes = static_cast<size_t>(f.blockAlign);
    std::vector<unsigned char> raw(BLOCK_FRAMES * frameBytes);
    // Only the scratch buffer for the file's encoding gets room; both are reused for each block,
    // so WriteBlock must not be given more than BLOCK_FRAMES frames.
    std::vector<int16_t> pcm(f.bits == 16 ? BLOCK_FRAMES * f.channels : 0);
    std::vector<float> floats(f.bits == 32 ? BLOCK_FRAMES * f.channels : 0);
    uint64_t done = 0;
    while (done + frameBytes <= bytes) {
        // Rounds down to whole frames, so a partial one at the end is dropped. With 4-byte frames
        // and 100003 bytes, the reads are 65536 and 34464, and the loop stops at 100000.
        const uint64_t want = std::min<uint64_t>(raw.size(), (bytes - done) / frameBytes * frameBytes);
        in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(want));
        const size_t frames = static_cast<size_t>(in.gcount()) / frameBytes;
        WriteBlock(raw.data(), frames, f, writer, pcm, floats);
        done += frames * frameBytes;
        if (frames * frameBytes < want) break;  // the file ended early
    }
    return done;
}

// Measures by seeking to the end, then returns to the old position so that ReadSamples starts at
// the first sample.
uint64_t RemainingBytes(std::ifstream& in) {
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

// Success is judged by `error` being empty, so the caller must pass it in empty.
bool ReadHeader(std::ifstream& in, std::string& error) {
    std::array<char, 12> b{};
    if (!in.read(b.data(), b.size())) {
        error = "its RIFF header is cut short";
        return false;
    }
    const std::string riff(b.data(), 4);
    const std::string wave(b.data() + 8, 4);
    if (riff == "RF64") error = "RF64 WAV files are not supported";
    else if (wave != "WAVE") error = "a RIFF file that is not WAVE audio";
    return error.empty();
}

}  // namespace

bool WavDecoder::Decode(const std::string& path, ClipWriter& writer, std::string& error, std::string& note) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    if (!ReadHeader(in, error)) return false;
    Format format;
    bool haveFormat = false;
    Chunk chunk;
    while (ReadChunkHeader(in, chunk)) {
        if (chunk.id == "fmt ") {
            if (!ParseFormat(in, chunk.size, format, error)) return false;
            haveFormat = true;
        } else if (chunk.id == "data") {
            if (!haveFormat) {
                error = "its sample data comes before its format chunk";
                return false;
            }
            // The declared size may exceed the file, so the writer is told the frame count from
            // the bytes really there.
            const uint64_t present = std::min<uint64_t>(chunk.size, RemainingBytes(in));
            if (!writer.Begin(format.rate, format.channels, static_cast<int64_t>(present / format.blockAlign), error))
                return false;
            const uint64_t read = ReadSamples(in, present, format, writer);
            // Notes a loss only when at least one whole frame is missing: with 4-byte frames, 8
            // bytes read of 10 declared pass silently, 8 of 12 do not.
            if (read + format.blockAlign <= chunk.size)
                note = "the data is shorter than its header says (" + std::to_string(read) + " of " +
                       std::to_string(chunk.size) + " bytes); kept what is there";
            return true;
        }
        // Chunks are padded to an even size.
        if (chunk.id != "fmt ") in.seekg(static_cast<std::streamoff>(chunk.size + (chunk.size & 1)), std::ios::cur);
        else if (chunk.size & 1) in.seekg(1, std::ios::cur);
    }
    error = haveFormat ? "it has no sample data" : "it has no format chunk";
    return false;
}

}  // namespace platform::audio
