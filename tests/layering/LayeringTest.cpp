// Layering of the source tree: the include rules on lines that keep and break them, the order of
// the game's folders, and the whole of src/ read as it stands, so a file that crosses a layer or
// includes a folder above its own fails the suite by name; and the engine layer, in every file
// it holds, never names the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layering/IncludeRules.h"
#include "layering/PlatformNames.h"

#include <unistd.h>

using spectrail::testing::IncludeRules;
using spectrail::testing::PlatformNames;

namespace {

// One row of the include table: a file, a line in it and the verdict expected.
struct LineCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Path relative to src/; its first folder selects the rules that apply.
    const char* file;
    const char* line;
    // True when Violation must give a reason, false when it must give none.
    bool breaks;
};

// Rules are mostly shown from both sides: the note systems (step 3) may read the generator (step
// 1), but the generator may not include them. Audio and input share step 1, so they break the
// order in either direction. An engine file in platform/audio that includes "audio/..." also
// breaks, because the target is matched by its first folder, which is the game's. The commented
// include passes since its first character is '/', not '#'.
const LineCase LINE_CASES[] = {
    {"EngineIncludesGameBus", "platform/ui/Image.h", "#include \"core/GameEvents.h\"", true},
    {"EngineIncludesGameAudioNotItsOwn", "platform/audio/Mixer.cpp", "#include \"audio/LevelGenerater.h\"", true},
    {"EngineIncludesCommandLine", "platform/host/Host.cpp", "#include \"app/CommandLine.h\"", true},
    {"EngineIncludesSpacedDirective", "platform/net/Url.cpp", "  #  include \"scenes/GameScene.h\"", true},
    {"EngineIncludesItself", "platform/audio/Mixer.cpp", "#include \"platform/audio/AudioClip.h\"", false},
    {"EngineIncludesLibrary", "platform/net/sdl/SdlImageDecoder.cpp", "#include <SDL_image.h>", false},
    {"GameIncludesSdl", "presentation/SongCoverLoader.cpp", "#include <SDL.h>", true},
    {"GameIncludesSdlQuoted", "scenes/GameScene.cpp", "#include \"SDL_render.h\"", true},
    {"GameIncludesSdlFolder", "shell/Splash.cpp", "#include <SDL2/SDL.h>", true},
    {"GameIncludesSqlite", "library/MusicHome.cpp", "#include <sqlite3.h>", true},
    {"GameIncludesTagLib", "library/AlbumLoader.cpp", "#include <taglib/fileref.h>", true},
    {"GameIncludesBareTagLib", "library/AlbumLoader.cpp", "#include <fileref.h>", true},
    {"GameIncludesIcu", "library/MusicHome.cpp", "#include <unicode/coll.h>", true},
    {"GameIncludesTbb", "simulation/MoveForwardSystem.cpp", "#include <tbb/parallel_for.h>", true},
    {"GameIncludesOneTbb", "simulation/RotationSystem.cpp", "#include <oneapi/tbb.h>", true},
    {"GameIncludesMpg123", "audio/JAudio.cpp", "#include <mpg123.h>", true},
    {"GameIncludesSoxr", "audio/JAudio.cpp", "#include <soxr.h>", true},
    {"GameIncludesFftw", "audio/OnsetDetector.cpp", "#include <fftw3.h>", true},
    {"GameIncludesEmscripten", "scenes/SplashScene.cpp", "#include <emscripten.h>", true},
    {"GameIncludesXlib", "shell/OrientationWatch.cpp", "#include <X11/Xlib.h>", true},
    {"GameIncludesPlatform", "presentation/SongCoverLoader.cpp", "#include \"platform/net/FileRequest.h\"", false},
    {"GameIncludesMathAndJson", "core/GameSettings.cpp", "#include <glm/glm.hpp>", false},
    {"GameIncludesOwnTagHeader", "core/MusicData.cpp", "#include \"tag.h\"", false},
    {"CommentedInclude", "platform/ui/Image.h", "// #include \"core/GameEvents.h\"", false},
    {"FrontEndIncludesSdl", "app/main.cpp", "#include <SDL.h>", true},
    {"FrontEndIncludesSqlite", "app/LibraryReport.cpp", "#include <sqlite3.h>", true},
    {"OwnFolder", "simulation/NoteCheckSystem.cpp", "#include \"simulation/NoteClock.h\"", false},
    {"NoteSystemReadsGenerator", "simulation/NoteClock.cpp", "#include \"audio/LevelGenerater.h\"", false},
    {"NoteSystemReadsLanes", "simulation/NoteCheckSystem.cpp", "#include \"input/PlayerInputHandler.h\"", false},
    {"NoteSystemReadsCombo", "simulation/NoteComboSystem.cpp", "#include \"scoring/PlayerData.h\"", false},
    {"GeneratorIncludesNoteSystem", "audio/LevelGenerater.cpp", "#include \"simulation/NoteCheckSystem.h\"", true},
    {"GeneratorIncludesLaneInput", "audio/LevelGenerater.cpp", "#include \"input/PlayerInputHandler.h\"", true},
    {"LaneInputIncludesGenerator", "input/PlayerInputHandler.h", "#include \"audio/JAudio.h\"", true},
    {"ScoringIncludesPopupPool", "scoring/NoteScore.h", "#include \"presentation/TextPool.h\"", true},
    {"ScoringIncludesNoteSystem", "scoring/BoosterBar.cpp", "#include \"simulation/NoteClock.h\"", true},
    {"CoreIncludesScene", "core/GameEvents.h", "#include \"scenes/GameScene.h\"", true},
    {"FlowControllerSavesTheRecord", "core/GameManager.cpp", "#include \"core/MusicDataManager.h\"", false},
    {"FlowControllerIncludesSongList", "core/GameManager.cpp", "#include \"library/MusicHome.h\"", true},
    {"FlowControllerIncludesGenerator", "core/GameManager.cpp", "#include \"audio/LevelGenerater.h\"", true},
    {"LevelSetUpIncludesAnalyser", "core/GameSettings.cpp", "#include \"audio/JAudio.h\"", true},
    {"ShellIncludesSongList", "shell/QuitDialog.cpp", "#include \"library/MusicHome.h\"", true},
    {"SongListIncludesGameScreen", "library/MusicHome.cpp", "#include \"presentation/GameOver.h\"", true},
    {"SongListHidesBanner", "library/MusicHome.cpp", "#include \"shell/AdMobManager.h\"", false},
    {"ResultScreenShowsRecord", "presentation/GameOver.cpp", "#include \"library/CoverLoader.h\"", false},
    {"SceneIncludesFrontEnd", "scenes/GameScene.cpp", "#include \"app/HeadlessGame.h\"", true},
    {"FrontEndIncludesScene", "app/HeadlessGame.cpp", "#include \"scenes/GameScene.h\"", false},
    {"BareHeaderNameHasNoFolder", "core/GameManager.cpp", "#include \"GameManager.h\"", false},
};

// Carries no fixture state; it only ties the table's rows to the test body below.
class IncludeLineTest : public ::testing::TestWithParam<LineCase> {};

}  // namespace

// Compares whether a reason came back, not its wording, so messages can be reworded without
// touching the table.
TEST_P(IncludeLineTest, BreaksTheLayeringOrNot) {
    const LineCase& c = GetParam();
    EXPECT_EQ(IncludeRules::Violation(c.file, c.line).has_value(), c.breaks) << c.file << ": " << c.line;
}

// Names each case after its row instead of its index, so a failure points at the rule and rows can
// be reordered freely.
INSTANTIATE_TEST_SUITE_P(Layering, IncludeLineTest, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the same rules over the real tree, so a new file is checked without being listed anywhere.
TEST(Layering, NoFileOfTheSourceTreeCrossesALayer) {
    int files = 0;
    int includes = 0;
    const auto breaches = IncludeRules::Scan(std::string(SPECTRAIL_SOURCE_DIR) + "/src", files, includes);
    // The tree was found and read: an empty result from no files would prove nothing.
    ASSERT_GT(files, 100);
    // Guards the parser as well as the walk: if IncludedName stopped recognising includes, the
    // files would still be counted but this would fail. The assertion ends the test here, before
    // the empty list could pass.
    ASSERT_GT(includes, 500);
    // All breaches are gathered into one message, so a single run shows everything there is to
    // fix.
    std::string list;
    for (const auto& b : breaches) list += "\n  " + b;
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " include lines cross a layer:" << list;
}

// Keeps three lists in agreement: GameFolders, FolderOrder and the folders on disk. OrderBreach
// says nothing about a folder it cannot find, so a folder left out of the order would lose its
// check without any failure elsewhere.
TEST(Layering, EveryGameFolderHasOneStepOfTheOrder) {
    std::vector<std::string> ordered;
    for (const auto& s : IncludeRules::FolderOrder()) ordered.push_back(s.folder);
    for (const auto& folder : IncludeRules::GameFolders()) {
        // Exactly one is needed: zero leaves the folder unchecked, and with two OrderBreach would
        // use whichever entry comes first.
        EXPECT_EQ(std::count(ordered.begin(), ordered.end(), folder), 1) << folder;
    }
    // Every folder of src/ but the engine layer is placed, so a new one cannot go unchecked.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SPECTRAIL_SOURCE_DIR) + "/src")) {
        const std::string name = entry.path().filename().string();
        // Only direct children of src/ are visited, because the order works on first folders.
        // Loose files there have no step.
        if (!entry.is_directory() || name == "platform") continue;
        EXPECT_EQ(std::count(ordered.begin(), ordered.end(), name), 1) << name;
    }
}

// The name must appear as one unbroken run of letters in any case. It may sit inside a longer word
// such as SPECTRAIL_DATA, but "spec trail" with a space does not count, and an empty line names
// nothing.
TEST(Layering, TheGameIsNamedInAnyCaseAndOnlyByName) {
    const std::pair<const char*, bool> lines[] = {
        {"EM_JS(int, spectrail_page_touch, (), {", true},
        {"if (typeof SpectrailPage !== 'undefined') SpectrailPage.report(text);", true},
        {"ENV.SPECTRAIL_DATA = '/data/spectrail';", true},
        {"// the SpecTrail folder", true},
        {"if (typeof AppPage !== 'undefined') AppPage.report(text);", false},
        {"// the spectrum's trail, spec trail", false},
        {"", false},
    };
    for (const auto& [line, names] : lines) EXPECT_EQ(PlatformNames::NamesTheGame(line), names) << line;
}

// Builds a small tree of its own with four kinds of file, so the exact count and the exact
// findings can be checked whatever the real source holds.
TEST(Layering, TheNameScanReadsEveryKindOfFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("layering-names-" + std::to_string(::getpid()));
    fs::create_directories(dir / "storage" / "web");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the scan reads it.
    std::ofstream(dir / "storage" / "Clean.cpp") << "// the app's data folder\n";
    // The name is put on the second line to prove that line numbers start at 1 and advance.
    std::ofstream(dir / "storage" / "web" / "storage.pre.js") << "var a = 1;\nENV.SPECTRAIL_DATA = '/data';\n";
    std::ofstream(dir / "CMakeLists.txt") << "add_module(platform_x x/)\n";
    // Only the file's name matches here, not its content, so it must be reported without a line
    // number.
    std::ofstream(dir / "spectrail.svg") << "<svg/>\n";
    int files = 0;
    const auto found = PlatformNames::Scan(dir.string(), files);
    // Removed before the expectations; the results are already in memory, so a failure leaves no
    // folder behind.
    fs::remove_all(dir);
    EXPECT_EQ(files, 4);
    // Whole list in sorted order: "spectrail.svg" precedes "storage/..." because 'p' sorts before
    // 't'. Paths are relative, so the temporary folder never shows up in them.
    EXPECT_EQ(found, (std::vector<std::string>{"spectrail.svg: the file's name",
                                               "storage/web/storage.pre.js:2: ENV.SPECTRAIL_DATA = '/data';"}));
}

// Applies the name scan to the real engine folder, file names included.
TEST(Layering, TheEngineLayerNeverNamesTheGame) {
    int files = 0;
    const auto found = PlatformNames::Scan(std::string(SPECTRAIL_SOURCE_DIR) + "/src/platform", files);
    // As in the include scan, an empty result counts only once enough files have been read.
    ASSERT_GT(files, 100);
    std::string list;
    for (const auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " lines of src/platform name the game; the app names itself:" << list;
}
