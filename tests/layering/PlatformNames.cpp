/*
 * Finds each place under a folder where the game's name appears, in file paths or in their text.
 * Scan walks every regular file whatever its extension and asks NamesTheGame about the relative
 * path and then each line, so one file can yield several findings.
 */
#include "layering/PlatformNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace spectrail::testing {

namespace {

constexpr std::string_view GAME_NAME = "spectrail";

}  // namespace

bool PlatformNames::NamesTheGame(std::string_view line) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the casts.
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(line.begin(), line.end(), GAME_NAME.begin(), GAME_NAME.end(), sameLetter) != line.end();
}

std::vector<std::string> PlatformNames::Scan(const std::string& folder, int& filesRead) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    filesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        // A file's own name counts too: a file called after the game is the game's.
        if (NamesTheGame(relative)) found.push_back(relative + ": the file's name");
        // Binary mode, since files of any kind are read and their bytes should arrive unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        ++filesRead;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (NamesTheGame(line)) found.push_back(relative + ":" + std::to_string(number) + ": " + line);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace spectrail::testing
