// The picture decoder on its own: PNG and JPEG fixtures decode the same from a file and from
// bytes; other formats, cut-short and damaged pictures are refused with a reason, and so are a
// PNG chunk that runs past the end and a header claiming a giant picture, before the image
// library can spin on the one or allocate for the other.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/net/sdl/SdlImageDecoder.h"

using platform::net::SdlImageDecoder;

namespace {

std::string Image(const std::string& name) {
    return std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PictureCase {
    const char* name;
    const char* fixture;
    int width;           // 0: refused
    const char* reason;  // part of the refusal
};

const PictureCase PICTURE_CASES[] = {
    {"Png", "red_over_blue.png", 4, ""},
    {"Jpeg", "green.jpg", 16, ""},
    {"Text", "not_an_image.png", 0, "not a PNG or JPEG picture"},
    {"CutShortPng", "truncated.png", 0, "cut short"},
    {"ChunkPastTheEnd", "chunk_past_end.png", 0, "runs past the end"},
    {"HugePng", "huge.png", 0, "too large for a cover: 65535 x 65535 pixels"},
    {"HugeJpeg", "huge.jpg", 0, "too large for a cover: 65463 x 65279 pixels"},
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

}  // namespace

TEST_P(PictureTest, DecodesTheSameFromFileAndBytesOrSaysWhyNot) {
    const PictureCase& c = GetParam();
    const SdlImageDecoder decoder;
    std::string fromFileError;
    auto fromFile = decoder.Decode(Image(c.fixture), fromFileError);
    const auto bytes = Bytes(Image(c.fixture));
    std::string fromBytesError;
    auto fromBytes = decoder.DecodeBytes(bytes.data(), bytes.size(), c.fixture, fromBytesError);
    if (c.width == 0) {
        EXPECT_EQ(fromFile, nullptr);
        EXPECT_EQ(fromBytes, nullptr);
        EXPECT_NE(fromFileError.find(c.reason), std::string::npos) << fromFileError;
        EXPECT_EQ(fromBytesError, fromFileError);
        return;
    }
    ASSERT_NE(fromFile, nullptr) << fromFileError;
    ASSERT_NE(fromBytes, nullptr) << fromBytesError;
    EXPECT_EQ(fromFile->Width(), c.width);
    EXPECT_EQ(fromFile->Rgba(), fromBytes->Rgba());
    EXPECT_EQ(fromFile->Name(), c.fixture);
}

INSTANTIATE_TEST_SUITE_P(SdlImageDecoder, PictureTest, ::testing::ValuesIn(PICTURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdlImageDecoder, PngWithoutItsEndChunkIsRefused) {
    auto bytes = Bytes(Image("red_over_blue.png"));
    bytes.resize(bytes.size() - 12);  // the IEND chunk is the last 12 bytes
    const SdlImageDecoder decoder;
    std::string error;
    EXPECT_EQ(decoder.DecodeBytes(bytes.data(), bytes.size(), "no-end.png", error), nullptr);
    EXPECT_NE(error.find("end chunk is missing"), std::string::npos) << error;
}

TEST(SdlImageDecoder, OtherPictureFormatsAreNotCovers) {
    const std::vector<uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    const SdlImageDecoder decoder;
    std::string error;
    EXPECT_EQ(decoder.DecodeBytes(gif.data(), gif.size(), "a.gif", error), nullptr);
    EXPECT_EQ(error, "not a PNG or JPEG picture");
}
