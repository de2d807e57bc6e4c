// MusicFolders: the player's music folder as the desktop's user-dirs.dirs names it.
#include "platform/media/MusicFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/storage/TempFolder.h"

using platform::media::MusicFolders;

namespace {

// Checks how MusicFolders picks the music folder from desktop settings, the environment and
// configured lists. A table feeds literal file texts to ParseUserDirs with /home/ann as the home
// folder, so those cases need no files of their own. The two plain tests build a temporary home
// and steer the lookup through HOME and XDG_CONFIG_HOME, which belong to the whole process; both
// unset the latter at the end.
struct Case {
    const char* name;
    const char* text;
    const char* expected;
};

class ParseUserDirsTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ParseUserDirsTest, FindsTheMusicFolder) {
    EXPECT_EQ(MusicFolders::ParseUserDirs(GetParam().text, "/home/ann"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseUserDirsTest,
    ::testing::Values(Case{"home_relative", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "/home/ann/Musik"},
                      Case{"absolute", "XDG_MUSIC_DIR=\"/srv/music/\"\n", "/srv/music"},
                      Case{"among_others",
                           "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Música\"\n",
                           "/home/ann/Música"},
                      Case{"last_wins", "XDG_MUSIC_DIR=\"$HOME/a\"\nXDG_MUSIC_DIR=\"$HOME/b\"\n", "/home/ann/b"},
                      // Pointing it at the home folder is how the desktop switches it off.
                      Case{"switched_off", "XDG_MUSIC_DIR=\"$HOME/\"\n", ""},
                      Case{"relative", "XDG_MUSIC_DIR=\"Music\"\n", ""},
                      Case{"unquoted", "XDG_MUSIC_DIR=$HOME/Music\n", ""},
                      Case{"commented_out", "# XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""}, Case{"none", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(MusicFoldersTest, DefaultFollowsUserDirsElseMusicInHome) {
    TempFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.Path() + "config").c_str(), 1);
    // No config folder exists yet, so the fallback applies. Path() ends in a slash, which is why
    // names are appended to it directly.
    EXPECT_EQ(MusicFolders::DefaultExternal(), home.Path() + "Music");
    home.Write("config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    // The file must be read anew on this call, and the slash ending HOME must not double up with
    // the one in "$HOME/Tunes".
    EXPECT_EQ(MusicFolders::DefaultExternal(), home.Path() + "Tunes");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(MusicFoldersTest, NamedFoldersReplaceTheDefaultAndAddedOnesJoinOnce) {
    TempFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.Path() + "none").c_str(), 1);
    const std::string fallback = home.Path() + "Music";
    using V = std::vector<std::string>;
    EXPECT_EQ(MusicFolders::Choose({}, {}), V{fallback});
    EXPECT_EQ(MusicFolders::Choose({}, {"/srv/a"}), (V{fallback, "/srv/a"}));
    // "/x" is in both lists but comes out once, at its place among the named folders.
    EXPECT_EQ(MusicFolders::Choose({"/x", "/y"}, {"/srv/a", "/x"}), (V{"/x", "/y", "/srv/a"}));
    unsetenv("XDG_CONFIG_HOME");
}
