// Layering of the source tree: the include rules on lines that keep and break them, and the
// whole of src/ read as it stands, so a file that crosses a layer fails the suite by name.
#include <gtest/gtest.h>

#include "layering/IncludeRules.h"

using spectrail::testing::IncludeRules;

namespace {

struct LineCase {
    const char* name;
    const char* file;
    const char* line;
    bool breaks;
};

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
    {"GameIncludesPlatform", "presentation/SongCoverLoader.cpp", "#include \"platform/net/FileRequest.h\"", false},
    {"GameIncludesMathAndJson", "core/GameSettings.cpp", "#include <glm/glm.hpp>", false},
    {"GameIncludesOwnTagHeader", "library/MusicData.cpp", "#include \"tag.h\"", false},
    {"CommentedInclude", "platform/ui/Image.h", "// #include \"core/GameEvents.h\"", false},
    {"FrontEndIsNotAGameFolder", "app/main.cpp", "#include <SDL.h>", false},
};

class IncludeLineTest : public ::testing::TestWithParam<LineCase> {};

}  // namespace

TEST_P(IncludeLineTest, BreaksTheLayeringOrNot) {
    const LineCase& c = GetParam();
    EXPECT_EQ(IncludeRules::Violation(c.file, c.line).has_value(), c.breaks) << c.file << ": " << c.line;
}

INSTANTIATE_TEST_SUITE_P(Layering, IncludeLineTest, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layering, NoFileOfTheSourceTreeCrossesALayer) {
    int files = 0;
    int includes = 0;
    const auto breaches = IncludeRules::Scan(std::string(SPECTRAIL_SOURCE_DIR) + "/src", files, includes);
    // The tree was found and read: an empty result from no files would prove nothing.
    ASSERT_GT(files, 100);
    ASSERT_GT(includes, 500);
    std::string list;
    for (const auto& b : breaches) list += "\n  " + b;
    EXPECT_TRUE(breaches.empty()) << breaches.size() << " include lines cross a layer:" << list;
}
