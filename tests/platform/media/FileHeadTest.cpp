// FileHead and FileHeadStream: reads served from the kept head and from the file agree with the
// file's bytes wherever they fall, and TagLib's view of the file moves as TagLib's own file does.
#include "platform/media/FileHead.h"

#include <gtest/gtest.h>

#include <taglib/tfilestream.h>

#include <random>
#include <string>

#include "platform/media/FileHeadStream.h"
#include "platform/storage/TempFolder.h"

using platform::media::FileHead;
using platform::media::FileHeadStream;

namespace {

std::string RandomBytes(size_t n) {
    std::mt19937 rng(11);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

struct Span {
    int64_t offset;
    size_t n;
};

// Inside the head, across its end, behind it, up to and over the end of the file, past it.
const Span SPANS[] = {{0, 12},
                      {10, 4000},
                      {0, FileHead::KEPT},
                      {FileHead::KEPT - 100, 300},
                      {FileHead::KEPT, 50},
                      {15000, 5000},
                      {19990, 100},
                      {20000, 10},
                      {25000, 10},
                      {0, 0}};

}  // namespace

TEST(FileHeadTest, ReadsGiveTheFileBytesWhereverTheyFall) {
    TempFolder folder;
    for (const size_t size : {size_t{20000}, size_t{3000}, FileHead::KEPT, size_t{0}}) {
        const std::string bytes = RandomBytes(size);
        const FileHead file(folder.Write(std::to_string(size) + ".bin", bytes));
        ASSERT_TRUE(file.Open());
        EXPECT_EQ(file.Size(), static_cast<int64_t>(size));
        for (const Span& s : SPANS) {
            std::string got(s.n, '\0');
            const size_t n = file.Read(s.offset, reinterpret_cast<uint8_t*>(got.data()), s.n);
            const std::string expected =
                s.offset < static_cast<int64_t>(size) ? bytes.substr(static_cast<size_t>(s.offset), s.n) : "";
            EXPECT_EQ(got.substr(0, n), expected) << "size " << size << " at " << s.offset << " for " << s.n;
        }
    }
}

TEST(FileHeadTest, AFileThatCannotBeOpenedSaysWhy) {
    const FileHead file("/no/such/folder/song.mp3");
    EXPECT_FALSE(file.Open());
    EXPECT_NE(file.Error().find("cannot open"), std::string::npos);
    uint8_t byte = 0;
    EXPECT_EQ(file.Read(0, &byte, 1), 0u);
}

// TagLib finds tags by seeking from either end and reading blocks: every step as its own file.
TEST(FileHeadStreamTest, SeeksAndReadsAsTagLibsOwnFileStream) {
    TempFolder folder;
    const std::string path = folder.Write("song.mp3", RandomBytes(20000));
    const FileHead head(path);
    FileHeadStream ours(head, 1 << 20);
    TagLib::FileStream theirs(path.c_str(), true);
    using P = TagLib::IOStream::Position;
    struct Step {
        long offset;
        P from;
        unsigned long read;
    };
    const Step steps[] = {{0, P::Beginning, 10}, {0, P::Current, 3000},      {-128, P::End, 128},
                          {-32, P::End, 64},     {5000, P::Beginning, 9000}, {-100, P::Current, 10},
                          {0, P::End, 10},       {100, P::End, 10},          {-5, P::Beginning, 4}};
    EXPECT_EQ(ours.length(), theirs.length());
    for (const Step& s : steps) {
        ours.seek(s.offset, s.from);
        theirs.seek(s.offset, s.from);
        EXPECT_EQ(ours.tell(), theirs.tell()) << "seek " << s.offset;
        EXPECT_EQ(ours.readBlock(s.read), theirs.readBlock(s.read)) << "seek " << s.offset;
        EXPECT_EQ(ours.tell(), theirs.tell()) << "after reading at " << s.offset;
    }
}

// A smaller tag standing in for the file's first bytes: TagLib sees the two as one file, reads
// across the seam included; a block over the limit is not read, and the stream says so.
TEST(FileHeadStreamTest, AFrontStandsInForTheFilesFirstBytesAndBigBlocksAreRefused) {
    TempFolder folder;
    const std::string bytes = RandomBytes(20000);
    const FileHead head(folder.Write("song.mp3", bytes));
    const std::string front = "a smaller tag";
    const std::string seen = front + bytes.substr(9000);
    FileHeadStream stream(head, 5000, front, 9000);
    EXPECT_EQ(stream.length(), static_cast<long>(seen.size()));
    for (const Span& s : {Span{0, 5}, Span{5, 100}, Span{0, 4000}, Span{10000, 2000}, Span{10990, 100}}) {
        stream.seek(static_cast<long>(s.offset));
        const TagLib::ByteVector got = stream.readBlock(static_cast<unsigned long>(s.n));
        EXPECT_EQ(std::string(got.data(), got.size()), seen.substr(static_cast<size_t>(s.offset), s.n)) << s.offset;
    }
    EXPECT_EQ(stream.Refused(), 0u);
    stream.seek(0);
    EXPECT_TRUE(stream.readBlock(6000).isEmpty());
    EXPECT_EQ(stream.Refused(), 6000u);
    EXPECT_EQ(stream.tell(), 0);
}
