// Id3v2Trim on tags built here byte by byte, with small limits: the frames within them are kept
// in a valid tag of their own, the big ones left out and named, a tag within the limit is left
// alone, and one that cannot be walked is left out whole.
#include "platform/media/Id3v2Trim.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/media/FileHead.h"
#include "platform/storage/TempFolder.h"

using platform::media::FileHead;
using platform::media::Id3v2Trim;

namespace {

std::string Syncsafe(uint32_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
            static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}
std::string BigEndian(uint32_t n, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
}

// One frame of the given version with `size` bytes of body.
std::string Frame(int version, const std::string& id, size_t size) {
    const std::string body(size, 'b');
    if (version == 2) return id + BigEndian(static_cast<uint32_t>(size), 3) + body;
    const std::string sizeField =
        version == 3 ? BigEndian(static_cast<uint32_t>(size), 4) : Syncsafe(static_cast<uint32_t>(size));
    return id + sizeField + std::string(2, '\0') + body;
}

std::string Tag(int version, char flags, const std::string& frames, size_t padding) {
    const std::string body = frames + std::string(padding, '\0');
    return std::string("ID3") + static_cast<char>(version) + '\0' + flags +
           Syncsafe(static_cast<uint32_t>(body.size())) + body;
}

}  // namespace

TEST(Id3v2TrimTest, KeepsTheFramesWithinTheLimits) {
    struct Case {
        int version;
        const char *title, *picture;
    };
    for (const Case& c : {Case{3, "TIT2", "APIC"}, Case{4, "TIT2", "APIC"}, Case{2, "TT2", "PIC"}}) {
        TempFolder folder;
        const std::string title = Frame(c.version, c.title, 20);
        const std::string tag =
            Tag(c.version, 0, title + Frame(c.version, c.picture, 3000) + Frame(c.version, c.title, 30), 500);
        const FileHead file(folder.Write("song.mp3", tag + "audio"));
        Id3v2Trim::Result out;
        ASSERT_TRUE(Id3v2Trim::Trim(file, 1000, 500, out)) << c.version;
        EXPECT_EQ(out.replaced, static_cast<int64_t>(tag.size()));
        EXPECT_EQ(out.tag.substr(10), title + Frame(c.version, c.title, 30)) << c.version;
        EXPECT_EQ(out.tag.substr(6, 4), Syncsafe(static_cast<uint32_t>(out.tag.size() - 10)));
        EXPECT_EQ(out.skipped, "a picture of 0 MB") << c.version;
    }
}

TEST(Id3v2TrimTest, LeavesASmallTagAloneAndAnUnwalkableOneOutWhole) {
    TempFolder folder;
    Id3v2Trim::Result out;
    const FileHead small(folder.Write("small.mp3", Tag(3, 0, Frame(3, "TIT2", 20), 0) + "audio"));
    EXPECT_FALSE(Id3v2Trim::Trim(small, 1000, 500, out));
    const FileHead none(folder.Write("none.mp3", std::string(2000, '\xff')));
    EXPECT_FALSE(Id3v2Trim::Trim(none, 1000, 500, out));
    // Version 3 with the whole tag unsynchronised: frame sizes cannot be trusted to walk by.
    const std::string unsynced = Tag(3, '\x80', Frame(3, "APIC", 3000), 0);
    const FileHead file(folder.Write("unsynced.mp3", unsynced + "audio"));
    ASSERT_TRUE(Id3v2Trim::Trim(file, 1000, 500, out));
    EXPECT_TRUE(out.tag.empty());
    EXPECT_EQ(out.replaced, static_cast<int64_t>(unsynced.size()));
    EXPECT_NE(out.skipped.find("the whole"), std::string::npos);
}
