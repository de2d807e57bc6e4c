// MusicData: the exact file text, exact read-back of ticks and floats, and what the reader
// accepts from files this writer did not make.
// Pure text in and out; no files.
#include "core/MusicData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/storage/DateTime.h"

using spectrail::MusicData;

namespace {

MusicData RoundTrip(const MusicData& data) {
    const std::optional<std::string> text = data.ToJson();
    EXPECT_TRUE(text.has_value());
    std::string error;
    const std::optional<MusicData> back = MusicData::FromJson(text.value_or(""), &error);
    EXPECT_TRUE(back.has_value()) << error << " in " << text.value_or("");
    return back.value_or(MusicData{});
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(MusicDataTest, FileTextIsCompactInFieldOrderWithStandardEscapes) {
    MusicData data;
    data.song_path = "/storage/music/Intro \"live\"\\ü.mp3";
    data.favorite = true;
    data.song_score = 123450;
    data.song_percent = 87.5f;
    data.song_length = 215.3f;
    data.song_added = 638396640000000001;
    data.song_lastplayed = 0;
    data.cover = "";
    EXPECT_EQ(data.ToJson().value_or("none"),
              "{\"song_path\":\"/storage/music/Intro \\\"live\\\"\\\\\xC3\xBC.mp3\",\"favorite\":true,"
              "\"song_score\":123450,\"song_percent\":87.5,\"song_length\":215.3,"
              "\"song_added\":638396640000000001,\"song_lastplayed\":0,\"cover\":\"\"}");
}

// Ticks lie beyond the integers a double holds exactly; one pass through a double would change
// them. Floats must come back bit for bit, including 7.038531e-26, whose text read through a
// double lands halfway between two floats and rounds to the wrong one.
TEST(MusicDataTest, TicksAndFloatsReadBackExactly) {
    const int64_t ticks[] = {638396640000000001, std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::min(), 0};
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            99.99999f,
                            -1.0f,
                            16777217.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f,
                            0x1.5c87fap-84f};
    for (const int64_t t : ticks) {
        MusicData data;
        data.song_added = t;
        data.song_lastplayed = t;
        const MusicData back = RoundTrip(data);
        EXPECT_EQ(back.song_added, t);
        EXPECT_EQ(back.song_lastplayed, t);
    }
    for (const float f : floats) {
        MusicData data;
        data.song_percent = f;
        data.song_length = f;
        const MusicData back = RoundTrip(data);
        EXPECT_TRUE(SameBits(back.song_percent, f)) << f;
        EXPECT_TRUE(SameBits(back.song_length, f)) << f;
    }
}

TEST(MusicDataTest, FloatsAreWrittenInTheirShortestForm) {
    MusicData data;
    data.song_percent = 0.1f;
    data.song_length = 1.0f / 3.0f;
    const std::string text = data.ToJson().value_or("");
    EXPECT_NE(text.find("\"song_percent\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"song_length\":0.33333334,"), std::string::npos) << text;
}

// JSON has no NaN; writing null would make the whole record unreadable later.
TEST(MusicDataTest, NonFiniteFloatsAreStoredAsUnknown) {
    MusicData data;
    data.song_percent = std::numeric_limits<float>::quiet_NaN();
    data.song_length = std::numeric_limits<float>::infinity();
    const MusicData back = RoundTrip(data);
    EXPECT_EQ(back.song_percent, -1.0f);
    EXPECT_EQ(back.song_length, -1.0f);
}

TEST(MusicDataTest, PathThatIsNotUtf8CannotBeWritten) {
    MusicData data;
    data.song_path = "/music/\xff\xfe.mp3";
    EXPECT_FALSE(data.ToJson().has_value());
}

TEST(MusicDataTest, NewSongStartsUnplayedAndReadsBackSo) {
    const int64_t before = platform::storage::DateTime::NowTicks();
    const auto song = MusicData::NewSong("/storage/music/Intro.mp3", 215.5f, "");
    const int64_t after = platform::storage::DateTime::NowTicks();
    const MusicData back = RoundTrip(*song);
    EXPECT_EQ(back.song_path, "/storage/music/Intro.mp3");
    EXPECT_FALSE(back.favorite);
    EXPECT_EQ(back.song_score, -1);
    EXPECT_EQ(back.song_percent, -1.0f);
    EXPECT_EQ(back.song_length, 215.5f);
    EXPECT_EQ(back.song_lastplayed, 0);
    EXPECT_EQ(back.cover, "");
    EXPECT_GE(back.song_added, before);
    EXPECT_LE(back.song_added, after);
}

TEST(MusicDataTest, SongNameIsTheFileNameWithExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/storage/music/Intro.mp3", "Intro.mp3"}, {"Intro.mp3", "Intro.mp3"}, {"/a/b/", ""}, {"", ""}};
    for (const auto& [path, name] : cases) {
        MusicData data;
        data.song_path = path;
        EXPECT_EQ(data.song_name(), name) << path;
    }
}

TEST(MusicDataTest, ReaderToleratesOtherOrderExtraAndMissingKeys) {
    const auto data =
        MusicData::FromJson(R"({"cover":"/art/c.jpg","extra":[1,{"x":null}],"song_score":7,"song_path":"/a/x.mp3",)"
                            R"("song_percent":50,"song_added":5})");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->song_path, "/a/x.mp3");
    EXPECT_EQ(data->cover, "/art/c.jpg");
    EXPECT_EQ(data->song_score, 7);
    EXPECT_EQ(data->song_percent, 50.0f);
    EXPECT_EQ(data->song_added, 5);
    // Missing: the values of a newly added song.
    EXPECT_FALSE(data->favorite);
    EXPECT_EQ(data->song_length, 0.0f);
    EXPECT_EQ(data->song_lastplayed, 0);
}

TEST(MusicDataTest, ReaderRejectsWhatIsNotARecord) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"{\"song_path\":\"/a/x.mp3\"", "JSON"},
        {"[]", "object"},
        {"\"text\"", "object"},
        {R"({"song_path":5})", "song_path"},
        {R"({"favorite":1})", "favorite"},
        {R"({"song_score":"5"})", "song_score"},
        {R"({"song_score":2147483648})", "song_score"},
        {R"({"song_score":12.0})", "song_score"},
        {R"({"song_percent":"50"})", "song_percent"},
        {R"({"song_length":1e39})", "JSON"},  // past the float range: the parser refuses it
        {R"({"song_added":6.383966400000001e17})", "song_added"},
        {R"({"song_added":9223372036854775808})", "song_added"},
        {R"({"song_lastplayed":null})", "song_lastplayed"},
        {R"({"cover":null})", "cover"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(MusicData::FromJson(text, &error).has_value()) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
}

// The reader fills the record as the text goes by: a repeated key counts by its last value, a
// field's name deeper down is not the field, and a wrong value is told by the first field in
// field order, wherever it stands in the text.
TEST(MusicDataTest, ReaderTakesTheLastOfARepeatedKeyAndOnlyTheRecordsOwnLevel) {
    const struct {
        const char* text;
        const char* reason;  // null: readable, with song_score 5
    } cases[] = {
        {R"({"song_score":"x","song_score":5})", nullptr},
        {R"({"song_score":5,"song_score":"x"})", "song_score"},
        {R"({"song_score":[5],"song_score":5})", nullptr},
        {R"({"extra":{"song_score":"x","song_path":7},"song_score":5})", nullptr},
        {R"({"song_path":{"a":"/a/x.mp3"}})", "song_path"},
        {R"({"cover":[],"song_score":5})", "cover"},
        {R"({"cover":null,"song_path":5})", "song_path"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<MusicData> data = MusicData::FromJson(c.text, &error);
        ASSERT_EQ(data.has_value(), c.reason == nullptr) << c.text << ": " << error;
        if (data) {
            EXPECT_EQ(data->song_score, 5) << c.text;
            EXPECT_TRUE(data->song_path.empty()) << c.text;
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        }
    }
}

namespace {

// {"a":[[[...]]],"b":0} with `levels` nested arrays under the first key.
std::string Nested(int levels) {
    return "{\"a\":" + std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']') +
           ",\"song_score\":7}";
}

}  // namespace

// A deep value once overflowed the stack while the parsed value was copied; the limit must
// reject it however deep, and let through what a real record may carry.
TEST(MusicDataTest, DeeplyNestedValuesAreRejectedAndShallowOnesRead) {
    const struct {
        int levels;
        const char* reason;  // null: readable
    } cases[] = {
        {1, nullptr},
        {MusicData::MAX_NESTING - 1, nullptr},
        {MusicData::MAX_NESTING, "nested deeper"},
        {10'000, "nested deeper"},  // 20 KB: once a crash under the sanitizers
        {100'000, "larger"},        // 200 KB: once a crash in the release build
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<MusicData> data = MusicData::FromJson(Nested(c.levels), &error);
        ASSERT_EQ(data.has_value(), c.reason == nullptr) << c.levels << " levels: " << error;
        if (data) {
            EXPECT_EQ(data->song_score, 7);
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.levels << " levels: " << error;
        }
    }
    // Objects count as levels too.
    std::string objects;
    for (int i = 0; i < 10'000; ++i) objects += "{\"k\":";
    objects += "0" + std::string(10'000, '}');
    EXPECT_FALSE(MusicData::FromJson(objects).has_value());
}

TEST(MusicDataTest, TextLargerThanARecordCanBeIsRejected) {
    MusicData longest;
    longest.song_path = "/" + std::string(4095, 'p');  // PATH_MAX, as the media index may report
    longest.cover = "/" + std::string(4095, '"');      // escaped to twice its length
    const std::string text = longest.ToJson().value();
    ASSERT_LE(text.size(), MusicData::MAX_TEXT_BYTES);
    EXPECT_TRUE(MusicData::FromJson(text).has_value());

    std::string padded = text;
    padded.insert(padded.size() - 1, ",\"pad\":\"" + std::string(MusicData::MAX_TEXT_BYTES, 'x') + "\"");
    std::string error;
    EXPECT_FALSE(MusicData::FromJson(padded, &error).has_value());
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
}
