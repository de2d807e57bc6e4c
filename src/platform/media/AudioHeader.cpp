#include "platform/media/AudioHeader.h"

#include <algorithm>
#include <cstring>

#include "platform/media/FileHead.h"

namespace platform::media {

namespace {

// How far past the tags the first frame may sit (some encoders leave a little junk).
constexpr size_t SEARCH = 16 * 1024;
// The bytes looked at first: the first frame sits right behind the tags in nearly every file,
// and two frames of the highest bit rate fit in here.
constexpr size_t FIRST_LOOK = 4 * 1024;
// The most a frame header's search needs: SEARCH starting points and the longest frame behind.
constexpr size_t WHOLE_LOOK = SEARCH + 4 * 1024;

// Bit rates in kbit/s by [version is MPEG-1][layer 1..3][index].
constexpr int BITRATES[2][3][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};
constexpr int RATES[3] = {44100, 48000, 32000};

// Version, layer and sample rate: the parts of a header that stay fixed along a stream.
bool SameStream(const uint8_t* a, const uint8_t* b) {
    return (a[1] & 0xFE) == (b[1] & 0xFE) && (a[2] & 0x0C) == (b[2] & 0x0C);
}

// The size of an ID3v2 tag at `h` (10 header bytes), 0 when there is none.
size_t Id3v2Size(const uint8_t* h, size_t n) {
    if (n < 10 || std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF) return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return 0;
    const size_t body = (size_t(h[6]) << 21) | (size_t(h[7]) << 14) | (size_t(h[8]) << 7) | size_t(h[9]);
    const bool footer = (h[5] & 0x10) != 0;
    return 10 + body + (footer ? 10 : 0);
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The Info/Xing header inside the first frame `f` of `length` bytes, and the encoder tag
// behind it with the delay and padding that gapless playback cuts.
void ReadXing(const uint8_t* f, size_t length, AudioHeader::MpegStart& out) {
    const int version = (f[1] >> 3) & 3;
    const bool mono = (f[3] >> 6) == 3;
    const size_t sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    size_t at = 4 + sideInfo;
    if (at + 8 > length || (std::memcmp(f + at, "Xing", 4) != 0 && std::memcmp(f + at, "Info", 4) != 0)) return;
    const uint32_t flags = BigEndian32(f + at + 4);
    at += 8;
    if (!(flags & 1) || at + 4 > length) return;
    out.frames = BigEndian32(f + at);
    at += 4;
    if (flags & 2) {
        if (at + 4 > length) return;
        out.bytes = BigEndian32(f + at);
        at += 4;
    }
    if (flags & 4) at += 100;
    if (flags & 8) at += 4;
    out.xing = true;
    // The encoder tag: 9 bytes of name and version, then 12 bits of delay and 12 of padding at 21.
    if (at + 24 > length || std::memcmp(f + at, "LAME", 4) != 0) return;
    const uint8_t* d = f + at + 21;
    out.delay = (d[0] << 4) | (d[1] >> 4);
    out.padding = ((d[1] & 0x0F) << 8) | d[2];
    out.gapless = true;
}

void Describe(const uint8_t* f, size_t available, AudioHeader::MpegStart& out) {
    const int version = (f[1] >> 3) & 3;
    const int layer = 4 - ((f[1] >> 1) & 3);
    out.sampleRate = RATES[(f[2] >> 2) & 3] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    out.samplesPerFrame = layer == 1 ? 384 : (layer == 2 || version == 3) ? 1152 : 576;
    // The same header at bit rate index 1, the stream's lowest, without padding.
    const uint8_t lowest[4] = {f[0], f[1], static_cast<uint8_t>((f[2] & 0x0C) | 0x10), f[3]};
    out.minFrameBytes = static_cast<int>(AudioHeader::MpegFrameLength(lowest));
    if (layer == 3) ReadXing(f, std::min(available, AudioHeader::MpegFrameLength(f)), out);
}

// The first frame at or after `start`, found in the `size` bytes read from there. Undecided when
// a possible frame reaches past a window that is not the widest nor the file's end: the widest
// window decides it.
enum class Search { Found, NotFound, Undecided };

Search FindFrames(const uint8_t* buf, size_t size, bool fileEnds, bool widest, int64_t start,
                  AudioHeader::MpegStart& out) {
    for (size_t i = 0; i + 4 <= size && i < SEARCH; ++i) {
        if (buf[i] != 0xFF) continue;
        const size_t length = AudioHeader::MpegFrameLength(&buf[i]);
        if (length == 0) continue;
        const size_t next = i + length;
        if (next + 4 > size && !fileEnds && !widest) return Search::Undecided;
        // A file of one frame ends right after it.
        const bool alone = fileEnds && next == size;
        if (alone ||
            (next + 4 <= size && AudioHeader::MpegFrameLength(&buf[next]) != 0 && SameStream(&buf[i], &buf[next]))) {
            out.offset = start + static_cast<int64_t>(i);
            Describe(&buf[i], size - i, out);
            return Search::Found;
        }
    }
    return fileEnds || widest ? Search::NotFound : Search::Undecided;
}

bool LooksLikeMpeg(const FileHead& file, int64_t start, AudioHeader::MpegStart& out) {
    uint8_t buf[WHOLE_LOOK];
    for (const size_t window : {FIRST_LOOK, WHOLE_LOOK}) {
        const size_t n = file.Read(start, buf, window);
        if (n < 8) return false;
        const Search found = FindFrames(buf, n, n < window, window == WHOLE_LOOK, start, out);
        if (found != Search::Undecided) return found == Search::Found;
    }
    return false;
}

}  // namespace

bool AudioHeader::MpegStart::ClaimFits(int64_t fileSize) const {
    if (!xing) return true;
    const int64_t audio = fileSize - std::max<int64_t>(offset, 0);
    const int64_t least = static_cast<int64_t>(frames) * minFrameBytes;
    // The stream's own byte count, when given, must hold the frames too.
    return least <= audio && (bytes == 0 || least <= static_cast<int64_t>(bytes));
}

size_t AudioHeader::MpegFrameLength(const uint8_t* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
    const int version = (h[1] >> 3) & 3;    // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (h[1] >> 1) & 3;  // 1: III, 2: II, 3: I
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    const int layer = 4 - layerBits;  // 1..3
    const bool mpeg1 = version == 3;
    const int kbps = BITRATES[mpeg1 ? 1 : 0][layer - 1][bitrateIndex];
    const int rate = RATES[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (h[2] >> 1) & 1;
    if (layer == 1) return static_cast<size_t>((12 * kbps * 1000 / rate + padding) * 4);
    const int coefficient = (layer == 3 && !mpeg1) ? 72 : 144;
    return static_cast<size_t>(coefficient * kbps * 1000 / rate + padding);
}

AudioHeader::Format AudioHeader::Sniff(const FileHead& file) {
    MpegStart ignored;
    return Sniff(file, ignored);
}

AudioHeader::Format AudioHeader::Sniff(const FileHead& file, MpegStart& start) {
    uint8_t head[12] = {};
    const size_t got = file.Read(0, head, sizeof head);
    if (got < 4) return Format::None;
    if (got >= 8 && std::memcmp(head + 4, "ftyp", 4) == 0) return Format::Mp4;
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return Format::Wav;
    if (std::memcmp(head, "OggS", 4) == 0) return Format::Ogg;
    if (std::memcmp(head, "fLaC", 4) == 0) return Format::Flac;
    // Tags come first; the audio behind them says what the file is.
    const size_t tag = Id3v2Size(head, got);
    if (tag > 0) {
        uint8_t after[4] = {};
        if (file.Read(static_cast<int64_t>(tag), after, 4) == 4 && std::memcmp(after, "fLaC", 4) == 0)
            return Format::Flac;
    }
    return LooksLikeMpeg(file, static_cast<int64_t>(tag), start) ? Format::Mpeg : Format::None;
}

AudioHeader::Format AudioHeader::SniffFile(const std::string& path) {
    const FileHead file(path);
    return file.Open() ? Sniff(file) : Format::None;
}

}  // namespace platform::media
