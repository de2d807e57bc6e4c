// Addresses of file requests: a path onto the loopback host, the loopback prefix swapped for
// "file://", percent-encoding, and a file address read back into the path it names.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/net/Url.h"

using platform::net::Url;

namespace {

// Checks the address helpers in both directions with two tables and two single tests. An address
// row goes through Absolute, and that result, not the row's own text, goes through LoopbackToFile.
// The byte test carries one path through both calls and then through FilePath, which has to return
// the name it began with. The second table gives FilePath ready-made addresses, including ones it
// has to refuse with a reason.
struct AddressCase {
    const char* name;
    const char* given;
    const char* absolute;  // what the request reads
    const char* local;     // after the loaders' loopback-to-file rule
};

// In a path, '#' and '?' have to be escaped, or they would start a fragment or a query: "/m/#1
// Hit?.mp3" becomes "/m/%231%20Hit%3F.mp3". The rows ending in "Stays" expect text that already
// has a scheme to come through both steps unchanged, so a port, a longer host name or https must
// not match the loopback prefix.
const AddressCase ADDRESS_CASES[] = {
    {"PlainPath", "/storage/art/cover.jpg", "http://localhost/storage/art/cover.jpg", "file:///storage/art/cover.jpg"},
    {"Spaces", "/storage/music/My Song.mp3", "http://localhost/storage/music/My%20Song.mp3",
     "file:///storage/music/My%20Song.mp3"},
    {"HashAndQuestionMark", "/m/#1 Hit?.mp3", "http://localhost/m/%231%20Hit%3F.mp3", "file:///m/%231%20Hit%3F.mp3"},
    {"PercentSign", "/m/100%.mp3", "http://localhost/m/100%25.mp3", "file:///m/100%25.mp3"},
    {"NonAsciiAsUtf8Bytes", "/Musik/F\xC3\xBCr \xC3\x89lise.mp3", "http://localhost/Musik/F%C3%BCr%20%C3%89lise.mp3",
     "file:///Musik/F%C3%BCr%20%C3%89lise.mp3"},
    {"PathCharactersStay", "/a/b-c_d.e~f(1)+[x]", "http://localhost/a/b-c_d.e~f(1)+%5Bx%5D",
     "file:///a/b-c_d.e~f(1)+%5Bx%5D"},
    {"FileAddressStays", "file:///x/y.png", "file:///x/y.png", "file:///x/y.png"},
    {"WebAddressStays", "http://example.org/y.png", "http://example.org/y.png", "http://example.org/y.png"},
    {"LoopbackServerStays", "http://localhost:8080/y.png", "http://localhost:8080/y.png",
     "http://localhost:8080/y.png"},
    {"OtherHostStartingAlikeStays", "http://localhostile/y.png", "http://localhostile/y.png",
     "http://localhostile/y.png"},
    {"SecureLoopbackStays", "https://localhost/y.png", "https://localhost/y.png", "https://localhost/y.png"},
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

}  // namespace

TEST_P(AddressTest, BecomesTheAbsoluteAndTheLocalAddress) {
    const AddressCase& c = GetParam();
    const std::string absolute = Url::Absolute(c.given);
    EXPECT_EQ(absolute, c.absolute);
    EXPECT_EQ(Url::LoopbackToFile(absolute), c.local);
}

INSTANTIATE_TEST_SUITE_P(Url, AddressTest, ::testing::ValuesIn(ADDRESS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Url, RelativePathIsTakenFromTheWorkingFolder) {
    // The expected text uses EncodePath itself, so this test checks only the joining with the
    // working folder; the table above covers the escapes.
    const std::string expected =
        "http://localhost" + Url::EncodePath((std::filesystem::current_path() / "covers/a b.png").string());
    EXPECT_EQ(Url::Absolute("covers/a b.png"), expected);
}

TEST(Url, EveryByteOfAFileNameComesBackFromItsFileAddress) {
    std::string name = "/";
    // The counter is an int because an unsigned char would wrap to 0 after 255 and never end the
    // loop. Zero is left out since no file name can hold it, and '/' since it separates folders,
    // which leaves 254 bytes after the leading slash.
    for (int b = 1; b < 256; ++b) {
        if (b != '/') name += static_cast<char>(b);
    }
    const std::string local = Url::LoopbackToFile(Url::Absolute(name));
    // Only what an address may carry as it is: letters, digits, escapes and path characters.
    for (const char ch : local) {
        // isalnum is undefined for negative values, which a plain char may hold for bytes from
        // 0x80 up.
        const unsigned char c = static_cast<unsigned char>(ch);
        EXPECT_TRUE(c < 0x80 &&
                    (std::isalnum(c) || std::string_view("-._~/!$&'()*+,;=:@%").find(ch) != std::string_view::npos))
            << "unescaped byte " << static_cast<int>(c);
    }
    std::string path;
    std::string error;
    ASSERT_TRUE(Url::FilePath(local, path, error)) << error;
    EXPECT_EQ(path, name);
}

namespace {

struct FilePathCase {
    const char* name;
    const char* url;
    bool ok;
    // Holds the exact path when ok is true, otherwise a piece of the expected error text.
    const char* pathOrReason;
};

// The fragment row fixes the order of work: "#top" is cut off before "%23" is decoded, giving
// "/a#b.png". Decoding first would cut the name down to "/a".
const FilePathCase FILE_PATH_CASES[] = {
    {"EmptyHost", "file:///a/b%20c.png", true, "/a/b c.png"},
    {"LoopbackHost", "file://localhost/a/b.png", true, "/a/b.png"},
    {"UpperCaseScheme", "FILE:///a.png", true, "/a.png"},
    {"FragmentIsNotPartOfThePath", "file:///a%23b.png#top", true, "/a#b.png"},
    {"QueryIsNotPartOfThePath", "file:///a.png?size=2", true, "/a.png"},
    {"OtherHost", "file://server/a.png", false, "host"},
    {"BadEscape", "file:///a%zz.png", false, "percent"},
    {"CutEscape", "file:///a%2", false, "percent"},
    {"EscapedNul", "file:///a%00.png", false, "percent"},
    {"NoPath", "file://", false, "no file"},
    {"NotAFileAddress", "http://localhost/a.png", false, "not a file"},
};

class FilePathTest : public ::testing::TestWithParam<FilePathCase> {};

}  // namespace

TEST_P(FilePathTest, ReadsThePathOrSaysWhyNot) {
    const FilePathCase& c = GetParam();
    std::string path;
    std::string error;
    ASSERT_EQ(Url::FilePath(c.url, path, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(path, c.pathOrReason);
    } else {
        // Looks for a fragment only, so the message can be reworded around it.
        EXPECT_NE(error.find(c.pathOrReason), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Url, FilePathTest, ::testing::ValuesIn(FILE_PATH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
