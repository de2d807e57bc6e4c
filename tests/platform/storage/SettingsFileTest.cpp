// SettingsFile: values read back as written, unknown keys kept across a save, and a missing or
// broken file giving no values, one log line and (when broken) its text kept aside.
// Real files in a temporary folder.
#include "platform/storage/SettingsFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/TempFolder.h"

using platform::Log;
using platform::storage::SettingsFile;

TEST(SettingsFileTest, SavedValuesReadBackAndUnknownKeysSurvive) {
    TempFolder dir;
    const std::string path = dir.Write("settings.json", R"({"fromLaterVersion": {"a": [1, 2]}, "volume": 0.5})");
    SettingsFile file;
    ASSERT_TRUE(file.Load(path));
    file.SetNumber("volume", 0.25);
    file.SetBool("fullscreen", true);
    file.SetText("style", "tuned");
    file.SetNumber("nan", std::nan(""));  // not storable: left out rather than written as null
    ASSERT_TRUE(file.Save());

    SettingsFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Number("volume"), 0.25);
    EXPECT_EQ(again.Bool("fullscreen"), true);
    EXPECT_EQ(again.Text("style"), "tuned");
    EXPECT_FALSE(again.Has("nan"));
    EXPECT_NE(TempFolder::Read(path).find(R"("fromLaterVersion")"), std::string::npos);
    // Key order is the file's own, the new keys after the old ones.
    EXPECT_LT(TempFolder::Read(path).find("fromLaterVersion"), TempFolder::Read(path).find("fullscreen"));
}

TEST(SettingsFileTest, AValueOfAnotherTypeReadsAsMissing) {
    TempFolder dir;
    SettingsFile file;
    ASSERT_TRUE(file.Load(dir.Write("settings.json", R"({"volume": "loud", "fullscreen": 1})")));
    EXPECT_EQ(file.Number("volume"), std::nullopt);
    EXPECT_EQ(file.Bool("fullscreen"), std::nullopt);
    EXPECT_EQ(file.Text("missing"), std::nullopt);
    EXPECT_TRUE(file.Has("volume"));
}

struct UnusableFile {
    const char* name;
    const char* text;  // null: no file at all
    bool keptAside;
};

class SettingsFileUnusableTest : public ::testing::TestWithParam<UnusableFile> {};

TEST_P(SettingsFileUnusableTest, GivesNoValuesAndOneLogLine) {
    const UnusableFile& c = GetParam();
    TempFolder dir;
    const std::string path = c.text ? dir.Write("settings.json", c.text) : dir.Path() + "settings.json";
    Log::Clear();
    SettingsFile file;
    EXPECT_FALSE(file.Load(path));
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines().front().find(path), std::string::npos);
    EXPECT_FALSE(file.Has("volume"));
    if (c.keptAside) {
        EXPECT_EQ(TempFolder::Read(path + ".broken"), c.text);
    }
    // Saving then makes a good file in its place.
    file.SetNumber("volume", 1.0);
    ASSERT_TRUE(file.Save());
    SettingsFile again;
    EXPECT_TRUE(again.Load(path));
    EXPECT_EQ(again.Number("volume"), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileUnusableTest,
                         ::testing::Values(UnusableFile{"Missing", nullptr, false},
                                           UnusableFile{"Truncated", R"({"volume": 0.)", true},
                                           UnusableFile{"NotAnObject", "[1, 2, 3]", true},
                                           UnusableFile{"Empty", "", true},
                                           UnusableFile{"Binary", "\xff\xfe\x00garbage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file past the limit is not read, even when it is good JSON, and it is moved, never replaced:
// a second one finds the first one's place taken and goes beside it.
TEST(SettingsFileTest, FileOverTheLimitIsMovedAsideUnreadAndAtTheLimitIsRead) {
    TempFolder dir;
    const auto sized = [](size_t bytes) {
        const std::string head = "{\"volume\": 0.5, \"pad\": \"";
        return head + std::string(bytes - head.size() - 2, 'p') + "\"}";
    };
    SettingsFile file;
    const std::string path = dir.Write("settings.json", sized(SettingsFile::MAX_BYTES));
    EXPECT_TRUE(file.Load(path));
    EXPECT_EQ(file.Number("volume"), 0.5);

    const std::string tooLarge = sized(SettingsFile::MAX_BYTES + 1);
    for (const char* aside : {".broken", ".broken-2"}) {
        SCOPED_TRACE(aside);
        dir.Write("settings.json", tooLarge);
        Log::Clear();
        EXPECT_FALSE(file.Load(path));
        EXPECT_FALSE(file.Has("volume"));
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0], "The settings file " + path + " is larger than 65536 bytes: using the defaults, " +
                                       "it is kept as " + path + aside);
        EXPECT_EQ(TempFolder::Read(path + aside), tooLarge);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(SettingsFileTest, SaveWithoutAPathOrIntoAMissingFolderFailsAndSaysSo) {
    TempFolder dir;
    Log::Clear();
    SettingsFile none;
    EXPECT_FALSE(none.Save());
    SettingsFile nowhere;
    nowhere.Load(dir.Path() + "no/such/folder/settings.json");
    Log::Clear();
    EXPECT_FALSE(nowhere.Save());
    EXPECT_EQ(Log::Lines().size(), 1u);
}
