// Id3v2Trim: the frame walk. Only frame headers are read on the way (ten bytes each, by
// position); a frame is read only when it is kept, so a tag of any size costs at most the
// limit. Versions 2.2 (three-letter ids), 2.3 and 2.4 (sizes as syncsafe integers, or plain ones
// as some writers put them).
#include "platform/media/Id3v2Trim.h"

#include <algorithm>
#include <cstring>

#include "platform/media/FileHead.h"

namespace platform::media {

namespace {

constexpr size_t HEADER = 10;
// A tag of millions of tiny frames would take millions of reads: the walk ends here.
constexpr int MOST_FRAMES = 10000;

uint32_t Syncsafe(const uint8_t* p) {
    return (uint32_t(p[0]) << 21) | (uint32_t(p[1]) << 14) | (uint32_t(p[2]) << 7) | p[3];
}
uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}
bool IsFrameId(const uint8_t* id, int n) {
    for (int i = 0; i < n; ++i) {
        if (!((id[i] >= 'A' && id[i] <= 'Z') || (id[i] >= '0' && id[i] <= '9'))) return false;
    }
    return true;
}

std::string Megabytes(uint64_t bytes) { return std::to_string((bytes + (1 << 19)) >> 20) + " MB"; }

void PutSyncsafe(std::string& s, size_t at, uint32_t v) {
    for (int i = 3; i >= 0; --i) {
        s[at + static_cast<size_t>(i)] = static_cast<char>(v & 0x7F);
        v >>= 7;
    }
}

}  // namespace

uint64_t Id3v2Trim::TagSize(const FileHead& file) {
    uint8_t h[HEADER];
    if (file.Read(0, h, HEADER) != HEADER || std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF) return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return 0;
    return HEADER + Syncsafe(h + 6) + ((h[3] >= 4 && (h[5] & 0x10)) ? HEADER : 0);
}

bool Id3v2Trim::Trim(const FileHead& file, size_t limit, size_t frameLimit, Result& out) {
    out = Result{};
    const uint64_t whole = TagSize(file);
    if (whole <= limit) return false;
    uint8_t h[HEADER];
    file.Read(0, h, HEADER);
    const int version = h[3];
    const uint8_t flags = h[5];
    const uint64_t body = Syncsafe(h + 6);
    out.replaced = static_cast<int64_t>(std::min<uint64_t>(whole, static_cast<uint64_t>(file.Size())));

    const bool walkable = (version == 3 && !(flags & 0x80)) || version == 4 || (version == 2 && !(flags & 0x40));
    if (!walkable) {
        out.skipped = "the whole " + Megabytes(whole) + " tag (it cannot be read in parts)";
        return true;
    }
    const size_t frameHeader = version == 2 ? 6 : 10;
    const int idBytes = version == 2 ? 3 : 4;
    uint64_t at = HEADER;
    if (version >= 3 && (flags & 0x40)) {  // an extended header, left out of the copy
        uint8_t e[4];
        if (file.Read(static_cast<int64_t>(at), e, 4) != 4) return true;
        at += version == 3 ? 4 + BigEndian(e, 4) : Syncsafe(e);
    }
    const uint64_t end = HEADER + body;
    std::string tag(reinterpret_cast<const char*>(h), HEADER);
    tag[5] = static_cast<char>(flags & ~0x50);  // no extended header, no footer
    int skippedFrames = 0;
    uint64_t skippedBytes = 0, largest = 0;
    std::string largestId;
    for (int frames = 0; at + frameHeader <= end && frames < MOST_FRAMES; ++frames) {
        uint8_t f[10];
        if (file.Read(static_cast<int64_t>(at), f, frameHeader) != frameHeader || !IsFrameId(f, idBytes))
            break;  // padding
        uint64_t size = version == 2 ? BigEndian(f + 3, 3) : version == 3 ? BigEndian(f + 4, 4) : Syncsafe(f + 4);
        // Some writers put plain sizes in version 4 tags; a size with a high bit set is one.
        if (version == 4 && ((f[4] | f[5] | f[6] | f[7]) & 0x80)) size = BigEndian(f + 4, 4);
        if (at + frameHeader + size > end) break;
        const uint64_t total = frameHeader + size;
        if (size <= frameLimit && tag.size() + total <= limit) {
            const size_t from = tag.size();
            tag.resize(from + total);
            if (file.Read(static_cast<int64_t>(at), reinterpret_cast<uint8_t*>(&tag[from]), total) != total) {
                tag.resize(from);
                break;
            }
        } else {
            ++skippedFrames;
            skippedBytes += size;
            if (size > largest) {
                largest = size;
                largestId.assign(reinterpret_cast<const char*>(f), static_cast<size_t>(idBytes));
            }
        }
        at += total;
    }
    PutSyncsafe(tag, 6, static_cast<uint32_t>(tag.size() - HEADER));
    out.tag = std::move(tag);
    if (skippedFrames > 0) {
        const bool picture = largestId == "APIC" || largestId == "PIC";
        out.skipped =
            (picture ? "a picture of " + Megabytes(largest) : "a " + Megabytes(largest) + " " + largestId + " frame");
        if (skippedFrames > 1)
            out.skipped +=
                " and " + std::to_string(skippedFrames - 1) + " more (" + Megabytes(skippedBytes) + " in all)";
    }
    return true;
}

}  // namespace platform::media
