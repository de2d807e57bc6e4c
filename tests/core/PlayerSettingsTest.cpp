// PlayerSettings: the saved values come back at the next start, a missing or broken file gives
// the defaults and one log line, values out of range are brought into range, and a one-run
// override is never written. Real files in a temporary folder.
#include "core/PlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"

using namespace spectrail;
using platform::Log;

namespace {

// The comparisons are exact, so a value that is only close to its default fails. The out-of-range
// test can't use this helper, because some mended values land on a limit and not on the default: a
// music volume of -3 becomes 0, not 1.
void ExpectDefaults(const PlayerSettings& s) {
    EXPECT_EQ(s.AudioOffsetMs(), 0.0f);
    EXPECT_EQ(s.VisualOffsetMs(), 0.0f);
    EXPECT_EQ(s.MusicVolume(), 1.0f);
    EXPECT_EQ(s.EffectsVolume(), 1.0f);
    EXPECT_FALSE(s.Fullscreen());
    EXPECT_EQ(s.Style(), PlayerSettings::DEFAULT_STYLE);
    EXPECT_FALSE(s.TouchControls());
}

}  // namespace

TEST(PlayerSettingsTest, EverySetValueIsThereAtTheNextStart) {
    TempFolder dir;
    const std::string path = dir.Path() + PlayerSettings::FILE_NAME;
    {
        // This object is gone before `next` loads, so the values can only get across through the
        // file. Load comes first because it is the one call that names the path.
        PlayerSettings s;
        s.Load(path);
        s.SetAudioOffsetMs(61.5f);
        s.SetVisualOffsetMs(-12.0f);
        s.SetMusicVolume(0.4f);
        s.SetEffectsVolume(0.7f);
        s.SetFullscreen(true);
        s.SetChartStyle(ChartStyle::Tuned);
    }
    PlayerSettings next;
    next.Load(path);
    // 0.4 and 0.7 have no exact binary form and pass through text, hence the comparison with a
    // small tolerance.
    EXPECT_FLOAT_EQ(next.AudioOffsetMs(), 61.5f);
    EXPECT_FLOAT_EQ(next.VisualOffsetMs(), -12.0f);
    EXPECT_FLOAT_EQ(next.MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(next.EffectsVolume(), 0.7f);
    EXPECT_TRUE(next.Fullscreen());
    EXPECT_EQ(next.Style(), ChartStyle::Tuned);
}

TEST(PlayerSettingsTest, MissingOrBrokenFileGivesTheDefaultsAndOneLogLine) {
    // The null pointer stands for no file at all. The second text breaks off after a 6 that must
    // not be taken as the offset, and the third is valid JSON but not an object, so parsing
    // without an error isn't enough.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"audioOffsetMs\": 6", "null"}) {
        TempFolder dir;
        const std::string path =
            text ? dir.Write(PlayerSettings::FILE_NAME, text) : dir.Path() + PlayerSettings::FILE_NAME;
        // The log is shared by the whole process, so lines from the previous pass would be counted
        // without this.
        Log::Clear();
        PlayerSettings s;
        s.Load(path);
        ExpectDefaults(s);
        EXPECT_EQ(Log::Lines().size(), 1u) << (text ? text : "missing");
    }
}

TEST(PlayerSettingsTest, ValuesOutOfRangeOrOfTheWrongKindAreMended) {
    TempFolder dir;
    const std::string path = dir.Write(PlayerSettings::FILE_NAME, R"({"audioOffsetMs": 9000, "visualOffsetMs": "x",
        "musicVolume": -3, "effectsVolume": 7, "fullscreen": "yes", "chartStyle": "wobbly", "touchControls": 1,
        "theme": "dark"})");
    Log::Clear();
    PlayerSettings s;
    s.Load(path);
    // A number out of range goes to the nearest limit, while a value of the wrong kind, such as
    // "x" for the visual offset, falls back to the default.
    EXPECT_EQ(s.AudioOffsetMs(), PlayerSettings::MAX_OFFSET_MS);
    EXPECT_EQ(s.VisualOffsetMs(), 0.0f);
    EXPECT_EQ(s.MusicVolume(), 0.0f);
    EXPECT_EQ(s.EffectsVolume(), 1.0f);
    EXPECT_FALSE(s.Fullscreen());
    EXPECT_EQ(s.Style(), PlayerSettings::DEFAULT_STYLE);
    EXPECT_FALSE(s.TouchControls());
    EXPECT_EQ(Log::Lines().size(), 4u);  // the offset, the window mode, the style and the controls
    // A key of some other version of the game is kept when this one saves.
    s.SetMusicVolume(0.5f);
    // `s` is still alive here, so the setter itself must have written the file. The search is on
    // raw text and needs the space after the colon, so it also depends on how the writer lays out
    // the JSON.
    EXPECT_NE(TempFolder::Read(path).find("\"theme\": \"dark\""), std::string::npos);
}

TEST(PlayerSettingsTest, OneRunOverridesAreNeverSaved) {
    TempFolder dir;
    const std::string path = dir.Path() + PlayerSettings::FILE_NAME;
    PlayerSettings s;
    s.Load(path);
    // These two are set before the overrides so that the file holds 20 and Classic, both different
    // from what the overrides ask for.
    s.SetAudioOffsetMs(20.0f);
    s.SetChartStyle(ChartStyle::Classic);
    s.OverrideAudioOffsetMs(-80.0f);
    s.OverrideChartStyle(ChartStyle::Tuned);
    s.OverrideTouchControls(true);
    EXPECT_EQ(s.AudioOffsetMs(), -80.0f);
    EXPECT_EQ(s.Style(), ChartStyle::Tuned);
    EXPECT_TRUE(s.TouchControls());
    // A save that took its values from the getters would store -80 and Tuned here.
    s.SetMusicVolume(0.3f);  // a save while the overrides hold

    PlayerSettings next;
    next.Load(path);
    EXPECT_EQ(next.AudioOffsetMs(), 20.0f);
    EXPECT_EQ(next.Style(), ChartStyle::Classic);
    EXPECT_FALSE(next.TouchControls());
}

TEST(PlayerSettingsTest, TouchControlsSetByHandAreRead) {
    TempFolder dir;
    PlayerSettings s;
    // Only a JSON true is shown to switch the controls on; the number 1 in the mending test leaves
    // them off.
    s.Load(dir.Write(PlayerSettings::FILE_NAME, R"({"touchControls": true})"));
    EXPECT_TRUE(s.TouchControls());
}

TEST(PlayerSettingsTest, ThePickersIndexChoosesTheStyle) {
    TempFolder dir;
    PlayerSettings s;
    s.Load(dir.Path() + PlayerSettings::FILE_NAME);
    const struct {
        int index;
        ChartStyle expected;
    } cases[] = {{0, ChartStyle::Classic}, {1, ChartStyle::Tuned}, {-4, ChartStyle::Classic}, {7, ChartStyle::Tuned}};
    for (const auto& c : cases) {
        // The expected styles alternate, so a call that ignored -4 or 7 and left the style alone
        // would fail.
        s.SetChartStyleIndex(c.index);
        EXPECT_EQ(s.Style(), c.expected) << c.index;
    }
}

TEST(PlayerSettingsTest, MusicFoldersAreAbsolutePathsOneALine) {
    struct Case {
        const char* json;
        std::vector<std::string> folders;
        int logLines;
    };
    // The raw strings keep \n as two characters, which the JSON parser turns into a line break.
    // Blank lines are dropped silently, a relative path is dropped with one log line, and a list
    // in place of a string gives no folders and one line.
    const Case cases[] = {
        {R"({"musicFolders": "/srv/music\n/media/usb/Musik"})", {"/srv/music", "/media/usb/Musik"}, 0},
        {R"({"musicFolders": "\n/srv/music\n\n"})", {"/srv/music"}, 0},
        {R"({"musicFolders": "Music\n/srv/music"})", {"/srv/music"}, 1},
        {R"({"musicFolders": ["/srv/music"]})", {}, 1},
        {R"({})", {}, 0},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.Write(PlayerSettings::FILE_NAME, c.json);
        Log::SetEcho(false);
        Log::Clear();
        PlayerSettings s;
        s.Load(path);
        EXPECT_EQ(s.MusicFolders(), c.folders) << c.json;
        EXPECT_EQ(static_cast<int>(Log::Lines().size()), c.logLines) << c.json;
        // Saving the other values keeps the folders the player wrote.
        s.SetMusicVolume(0.5f);
        PlayerSettings again;
        again.Load(path);
        EXPECT_EQ(again.MusicFolders(), c.folders) << c.json;
    }
}

// Rebound keys come back at the next start; an untouched file gets no binding keys; a key taken
// by another action leaves it (to its default, or to none when that default is the key taken);
// a value that is no key's name keeps the default.
TEST(PlayerSettingsTest, KeyBindingsAreKeptOneKeyPerActionAndBadOnesFallBack) {
    using Action = PlayerSettings::Action;
    TempFolder dir;
    const std::string path = dir.Path() + PlayerSettings::FILE_NAME;
    {
        PlayerSettings s;
        s.Load(path);
        s.SetMusicVolume(0.5f);
        std::string text;
        ASSERT_TRUE(platform::storage::FileSystem::ReadText(path, text));
        EXPECT_EQ(text.find("LeanLeft"), std::string::npos) << text;
        s.SetBinding(Action::LeanRight, {"J", "Pad b"});
        s.SetBinding(Action::Combo, {"Right", "Pad x"});  // the lean's default key
        s.SetBinding(Action::Pause, {"J", "Pad start"});  // taken from the lean right
    }
    PlayerSettings next;
    next.Load(path);
    EXPECT_EQ(next.Bound(Action::LeanRight), (PlayerSettings::Binding{"", "Pad b"}));
    EXPECT_EQ(next.Bound(Action::Combo), (PlayerSettings::Binding{"Right", "Pad x"}));
    EXPECT_EQ(next.Bound(Action::Pause), (PlayerSettings::Binding{"J", "Pad start"}));
    EXPECT_EQ(next.Bound(Action::LeanLeft), PlayerSettings::DefaultBinding(Action::LeanLeft));

    PlayerSettings bad;
    bad.Load(dir.Write(PlayerSettings::FILE_NAME, R"({"keyLeanLeft": 7, "padLeanLeft": ")" + std::string(65, 'x') +
                                                      R"(", "padCombo": "", "keyPause": "Q"})"));
    EXPECT_EQ(bad.Bound(Action::LeanLeft), PlayerSettings::DefaultBinding(Action::LeanLeft));
    EXPECT_EQ(bad.Bound(Action::Combo).pad, "") << "an empty name is no button at all";
    EXPECT_EQ(bad.Bound(Action::Pause).key, "Q");
}
