// TagReader on the fixture folder: lengths as the game's decoder plays them, tags in UTF-8, the
// embedded cover, and no result for what is not audio.
#include "platform/media/TagReader.h"

#include <gtest/gtest.h>

#include <taglib/fileref.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/media/MediaFixtures.h"
#include "platform/storage/TempFolder.h"

using platform::media::TagReader;

namespace {

class TagReaderLengthTest : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Within 10 ms of the decoded length, whether or not the file says how long it is.
TEST_P(TagReaderLengthTest, LengthIsTheDecodedLength) {
    const std::string path = media_test::Fixture(GetParam());
    TagReader reader;
    TagReader::Tags tags;
    std::string error;
    ASSERT_TRUE(reader.Read(path, tags, error)) << error;
    auto clip = platform::audio::AudioClip::LoadFile(path, 24000);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(static_cast<double>(tags.durationMs) / 1000.0, clip->Length(), 0.010);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TagReaderLengthTest,
                         ::testing::Values("Song With Spaces.mp3", "cbr no info.mp3", "vbr with xing.mp3",
                                           "vbr no xing.mp3", "exactly 45.0.mp3", "just over 45.001.mp3",
                                           "with cover.mp3", "UPPER CASE.MP3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c && *c != '.'; ++c) name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

// The trap the frame count avoids: without an Info/Xing header TagLib reads a VBR file's length
// from its first frame's bit rate, seconds away from the truth.
TEST(TagReaderTest, TheVbrFixtureWithoutXingFoolsALengthFromTheFirstFrame) {
    const std::string path = media_test::Fixture("vbr no xing.mp3");
    TagLib::FileRef naive(path.c_str());
    ASSERT_FALSE(naive.isNull());
    auto clip = platform::audio::AudioClip::LoadFile(path, 24000);
    ASSERT_TRUE(clip);
    EXPECT_GT(std::abs(naive.audioProperties()->lengthInMilliseconds() / 1000.0 - clip->Length()), 5.0);
}

TEST(TagReaderTest, ExactLengthsAtTheListingThreshold) {
    TagReader reader;
    TagReader::Tags tags;
    std::string error;
    ASSERT_TRUE(reader.Read(media_test::Fixture("exactly 45.0.mp3"), tags, error));
    EXPECT_EQ(tags.durationMs, 45000);
    ASSERT_TRUE(reader.Read(media_test::Fixture("just over 45.001.mp3"), tags, error));
    EXPECT_EQ(tags.durationMs, 45001);
}

// A copy cut off halfway keeps the header that speaks for the whole file; the frames tell.
TEST(TagReaderTest, ACutOffCopyGetsTheLengthOfWhatIsThere) {
    TempFolder folder;
    const std::string whole = TempFolder::Read(media_test::Fixture("with cover.mp3"));
    const std::string path = folder.Write("half.mp3", whole.substr(0, whole.size() / 2));
    TagReader reader;
    TagReader::Tags tags;
    std::string error;
    ASSERT_TRUE(reader.Read(path, tags, error)) << error;
    auto clip = platform::audio::AudioClip::LoadFile(path, 24000);
    ASSERT_TRUE(clip);
    EXPECT_LT(tags.durationMs, 30000);
    EXPECT_NEAR(static_cast<double>(tags.durationMs) / 1000.0, clip->Length(), 0.010);
}

TEST(TagReaderTest, TagsComeOutAsUtf8) {
    TagReader reader;
    TagReader::Tags tags;
    std::string error;
    ASSERT_TRUE(reader.Read(media_test::Fixture("Ünïcødé Ärger.mp3"), tags, error));
    EXPECT_EQ(tags.title, "Überfahrt");
    EXPECT_EQ(tags.artist, "Øresund Ensemble");
    EXPECT_EQ(tags.album, "Nordlicht");
    EXPECT_TRUE(tags.picture.empty());
}

TEST(TagReaderTest, TheEmbeddedCoverComesOutWhole) {
    TagReader reader;
    TagReader::Tags tags;
    std::string error;
    ASSERT_TRUE(reader.Read(media_test::Fixture("with cover.mp3"), tags, error));
    ASSERT_GT(tags.picture.size(), 8u);
    EXPECT_EQ(tags.picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The PNG's last chunk is IEND: nothing was cut off.
    EXPECT_EQ(tags.picture.substr(tags.picture.size() - 8, 4), "IEND");
}

TEST(TagReaderTest, OtherFormatsGiveTheirLengthToo) {
    TagReader reader;
    TagReader::Tags tags;
    std::string error;
    for (const char* name : {"clip.m4a", "tone.wav"}) {
        ASSERT_TRUE(reader.Read(media_test::Fixture(name), tags, error)) << name << ": " << error;
        EXPECT_NEAR(tags.durationMs, 50000, 60) << name;
    }
}

TEST(TagReaderTest, WhatIsNotAudioGivesNoResultAndAReason) {
    TagReader reader;
    for (const char* name : {"notes.mp3", "empty.mp3", "truncated.mp3", "no such file.mp3"}) {
        TagReader::Tags tags;
        std::string error;
        EXPECT_FALSE(reader.Read(media_test::Fixture(name), tags, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}
