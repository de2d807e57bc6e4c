// AudioHeader: the cheap check that keeps files which are not audio away from TagLib.
#include "platform/media/AudioHeader.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/media/FileHead.h"
#include "platform/media/MediaFixtures.h"
#include "platform/storage/TempFolder.h"

using platform::media::AudioHeader;
using Format = AudioHeader::Format;

namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no padding: 417 bytes a frame.
const std::string FRAME_HEADER("\xFF\xFB\x90\x00", 4);

std::string Frames(int count) {
    std::string one = FRAME_HEADER + std::string(417 - 4, '\0');
    std::string all;
    for (int i = 0; i < count; ++i) all += one;
    return all;
}

// An ID3v2.3 tag with `body` bytes of padding, its size in the tag's 7-bit bytes.
std::string Id3(size_t body) {
    std::string h("ID3\x03\x00\x00", 6);
    h += static_cast<char>((body >> 21) & 0x7F);
    h += static_cast<char>((body >> 14) & 0x7F);
    h += static_cast<char>((body >> 7) & 0x7F);
    h += static_cast<char>(body & 0x7F);
    return h + std::string(body, '\0');
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

struct Case {
    const char* name;
    std::string bytes;
    Format expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AudioHeaderSniffTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(AudioHeaderSniffTest, TellsTheFormatFromTheFirstBytes) {
    TempFolder folder;
    const std::string path = folder.Write("file", GetParam().bytes);
    EXPECT_EQ(AudioHeader::SniffFile(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AudioHeaderSniffTest,
    ::testing::Values(Case{"bare_frames", Frames(3), Format::Mpeg},
                      Case{"id3_then_frames", Id3(5000) + Frames(3), Format::Mpeg},
                      Case{"junk_then_frames", std::string(700, 'j') + Frames(3), Format::Mpeg},
                      // The first look covers 4 KB behind the tags; a frame past it, or running over
                      // its edge, is found by the wider one, and none is looked for past 16 KB.
                      Case{"frame_over_the_first_look", std::string(3900, 'j') + Frames(3), Format::Mpeg},
                      Case{"frame_past_the_first_look", std::string(6000, 'j') + Frames(3), Format::Mpeg},
                      Case{"frame_past_the_search", std::string(17000, 'j') + Frames(3), Format::None},
                      Case{"one_frame_file", Frames(1), Format::Mpeg},
                      // A lone sync pattern with no second frame where the first one ends.
                      Case{"sync_then_junk", FRAME_HEADER + std::string(2000, 'x'), Format::None},
                      Case{"id3_longer_than_the_file", Id3(5000).substr(0, 600), Format::None},
                      Case{"id3_then_text", Id3(100) + std::string(3000, 'a'), Format::None},
                      Case{"random_bytes", RandomBytes(64 * 1024, 7), Format::None},
                      Case{"text", "these are words, not sounds\n", Format::None}, Case{"empty", "", Format::None},
                      Case{"mp4",
                           std::string("\0\0\0\x20"
                                       "ftypM4A ",
                                       12) +
                               std::string(40, '\0'),
                           Format::Mp4},
                      Case{"wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), Format::Wav},
                      Case{"ogg", std::string("OggS\0\x02", 6) + std::string(30, '\0'), Format::Ogg},
                      Case{"flac", std::string("fLaC") + std::string(30, '\0'), Format::Flac},
                      Case{"id3_then_flac", Id3(64) + "fLaC" + std::string(30, '\0'), Format::Flac}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Where the first frame starts is where the length's header is read: the same whichever look
// found it.
TEST(AudioHeaderTest, TheFirstFrameIsFoundWhereItStarts) {
    TempFolder folder;
    for (const size_t junk : {size_t{0}, size_t{700}, size_t{3900}, size_t{6000}}) {
        const std::string path =
            folder.Write("f" + std::to_string(junk) + ".mp3", Id3(300) + std::string(junk, 'j') + Frames(4));
        const platform::media::FileHead file(path);
        AudioHeader::MpegStart start;
        ASSERT_EQ(AudioHeader::Sniff(file, start), Format::Mpeg) << junk;
        EXPECT_EQ(start.offset, static_cast<int64_t>(310 + junk));
        EXPECT_EQ(start.sampleRate, 44100);
        EXPECT_EQ(start.samplesPerFrame, 1152);
    }
}

TEST(AudioHeaderTest, FrameLengthsOfTheCommonKinds) {
    struct Frame {
        const char* bytes;
        size_t length;
    };
    const Frame frames[] = {
        {"\xFF\xFB\x90\x00", 417},  // MPEG-1 III 128k 44.1k
        {"\xFF\xFB\x92\x00", 418},  // the same, padded
        {"\xFF\xFB\x94\x00", 384},  // MPEG-1 III 128k 48k
        {"\xFF\xF3\x84\x00", 192},  // MPEG-2 III 64k 24k
        {"\xFF\xFD\x84\x00", 384},  // MPEG-1 II 128k 48k
        {"\xFF\xFF\x44\x00", 128},  // MPEG-1 I 128k 48k: 12 * 128000 / 48000 * 4
    };
    for (const Frame& f : frames) {
        EXPECT_EQ(AudioHeader::MpegFrameLength(reinterpret_cast<const uint8_t*>(f.bytes)), f.length)
            << std::hex << int(uint8_t(f.bytes[1])) << " " << int(uint8_t(f.bytes[2]));
    }
    // Reserved version, no layer, bad bit rate index, reserved sample rate.
    for (const char* bad :
         {"\xFF\xEB\x90\x00", "\xFF\xF9\x90\x00", "\xFF\xFB\xF0\x00", "\xFF\xFB\x9C\x00", "\xFE\xFB\x90\x00"}) {
        EXPECT_EQ(AudioHeader::MpegFrameLength(reinterpret_cast<const uint8_t*>(bad)), 0u);
    }
}

TEST(AudioHeaderTest, TheFixtureSongsAreAudioAndTheDecoysAreNot) {
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("with cover.mp3")), Format::Mpeg);
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("vbr no xing.mp3")), Format::Mpeg);
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("clip.m4a")), Format::Mp4);
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("tone.wav")), Format::Wav);
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("truncated.mp3")), Format::None);
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("notes.mp3")), Format::None);
    EXPECT_EQ(AudioHeader::SniffFile(media_test::Fixture("no such file.mp3")), Format::None);
}
