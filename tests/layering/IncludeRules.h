// IncludeRules: the layering of the source tree, read from its #include lines. The engine layer
// (src/platform) never includes a game header; the game folders and the front end (app) never
// include a library that the engine layer wraps (SDL, SQLite, TagLib, ICU, TBB, mpg123, soxr,
// FFTW, KissFFT, emscripten, Xlib, fontconfig); a game folder includes only folders below it in
// one order (FolderOrder). Standard library only; it reads include lines, not what a file uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spectrail::testing {

class IncludeRules {
public:
    // Why this line of this file (path relative to src/, e.g. "platform/ui/Image.h") breaks a
    // rule, or nothing when it keeps them or is no include at all.
    static std::optional<std::string> Violation(std::string_view file, std::string_view line);

    // Every breach under a source folder, one "file:line: include -- reason" each.
    static std::vector<std::string> Scan(const std::string& srcFolder, int& filesRead, int& includesRead);

    // The game's own folders, each a subsystem of the game.
    static const std::vector<std::string>& GameFolders();

    // One step of the order the game's folders depend in: a folder may include its own headers
    // and those of folders on lower steps; folders on one step know nothing of each other.
    struct Step {
        std::string folder;
        int step;
    };
    static const std::vector<Step>& FolderOrder();

private:
    static bool IncludedName(std::string_view line, char& opener, std::string& name);
    static bool IsLibraryHeader(char opener, std::string_view name);
    static std::optional<std::string> OrderBreach(std::string_view file, std::string_view target);
};

}  // namespace spectrail::testing
