// PlatformNames: the engine layer (src/platform) stays free of the game's name, in every file it
// holds (C++, the page's JavaScript, its CMake), so it can carry another app unchanged. The
// game's own parts (src/app, the page, CMake's top level) may name it. Standard library only;
// it reads text, so a name built from pieces at run time goes unseen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spectrail::testing {

class PlatformNames {
public:
    // Whether a line names the game, in any case ("Spectrail", "SPECTRAIL_DATA", "spectrail_web").
    static bool NamesTheGame(std::string_view line);

    // Every line under a folder that names the game, one "file:line: text" each (paths relative
    // to the folder); filesRead counts the files read, of any kind.
    static std::vector<std::string> Scan(const std::string& folder, int& filesRead);
};

}  // namespace spectrail::testing
