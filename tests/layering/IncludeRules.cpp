/*
 * Decides from the text of a single #include line whether a source file breaks the layering, and
 * applies that decision to a whole source tree. Scan walks the tree and hands each line to
 * Violation, which has IncludedName parse it and then tries three rules in turn: engine code
 * reaching for a game header, game code reaching for a library header, and a folder reaching above
 * or beside its place in the order. The first rule broken supplies the reason. Nothing is
 * remembered between calls except constant tables.
 */
#include "layering/IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace spectrail::testing {

namespace {

// With no slash, find gives npos and the whole text comes back, so "GameManager.h" is its own
// first folder.
std::string_view FirstFolder(std::string_view path) { return path.substr(0, path.find('/')); }

// substr clamps the count, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void SkipSpace(std::string_view line, size_t& i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
}

// Headers of TagLib that its include path makes reachable without the "taglib/" prefix.
constexpr std::string_view TAGLIB_BARE[] = {"fileref.h",      "tag.h",
                                            "tag_c.h",        "tfile.h",
                                            "tstring.h",      "mpegfile.h",
                                            "id3v2tag.h",     "attachedpictureframe.h",
                                            "tpropertymap.h", "audioproperties.h"};

}  // namespace

// "app" is absent here, so Violation has to name it separately in both of its folder checks.
const std::vector<std::string>& IncludeRules::GameFolders() {
    static const std::vector<std::string> folders{"core",         "audio",   "simulation", "input", "scoring",
                                                  "presentation", "library", "shell",      "scenes"};
    return folders;
}

// Bottom to top. Shared types (events, assets, settings, note components, lane bitboards, the
// song record) are in core. The generator and the lane input sit on one step and never meet;
// scoring keeps the run's numbers and hears of notes through events; the note systems above
// them read the generator's clock, the player's lanes and whether a combo runs. Shell (fades,
// dialogs, ads) serves the song list, and the game's own screens show a song's record and ads.
const std::vector<IncludeRules::Step>& IncludeRules::FolderOrder() {
    // Only the comparison of two steps matters, not the distance between them. "platform" has no
    // entry, which is what lets every listed folder include it.
    static const std::vector<Step> order{{"core", 0},       {"audio", 1}, {"input", 1},   {"scoring", 2},
                                         {"simulation", 3}, {"shell", 4}, {"library", 5}, {"presentation", 6},
                                         {"scenes", 7},     {"app", 8}};
    return order;
}

// Returns the reason, or nothing when the target is the same folder, lies lower, or either folder
// is not in the order. From "scoring" (2), "audio" (1) passes, while "simulation" (3) is a breach.
std::optional<std::string> IncludeRules::OrderBreach(std::string_view file, std::string_view target) {
    const std::string_view folder = FirstFolder(file);
    // Must come before the step comparison, where a folder's own headers would count as two
    // folders on one step.
    if (target == folder) return std::nullopt;
    const auto& order = FolderOrder();
    const auto stepOf = [&](std::string_view name) -> const Step* {
        for (const Step& s : order) {
            if (s.folder == name) return &s;
        }
        return nullptr;
    };
    const Step* from = stepOf(folder);
    const Step* to = stepOf(target);
    if (!from || !to || to->step < from->step) return std::nullopt;
    if (to->step == from->step) return "folders on one step of the order include each other";
    return "a folder includes one above it in the order; raise an event or own an interface instead";
}

// Returns true only for a complete include with its closing mark. The name is written only on
// success, but opener is already set when the closing mark turns out to be missing.
bool IncludeRules::IncludedName(std::string_view line, char& opener, std::string& name) {
    size_t i = 0;
    SkipSpace(line, i);
    if (i >= line.size() || line[i] != '#') return false;
    ++i;
    SkipSpace(line, i);
    if (!StartsWith(line.substr(i), "include")) return false;
    // Steps over the seven letters of "include". In "#include_next <a.h>" the next character is
    // then '_', so the line is rejected below.
    i += 7;
    SkipSpace(line, i);
    if (i >= line.size() || (line[i] != '"' && line[i] != '<')) return false;
    opener = line[i];
    const char closer = opener == '"' ? '"' : '>';
    const size_t end = line.find(closer, i + 1);
    if (end == std::string_view::npos) return false;
    // For #include "core/A.h" the opening quote is at 9 and the closing one at 18, so eight
    // characters are taken from 10: core/A.h.
    name = std::string(line.substr(i + 1, end - i - 1));
    return true;
}

bool IncludeRules::IsLibraryHeader(char opener, std::string_view name) {
    // These are prefixes, not whole names: "SDL" covers SDL.h, SDL_render.h and SDL2/SDL.h alike.
    static constexpr std::string_view PREFIXES[] = {"SDL",      "sqlite3",    "taglib/", "unicode/",   "tbb/",
                                                    "oneapi/",  "mpg123",     "fmt123",  "soxr",       "fftw3",
                                                    "kiss_fft", "emscripten", "X11/",    "fontconfig/"};
    for (std::string_view p : PREFIXES) {
        if (StartsWith(name, p)) return true;
    }
    // Bare names count only in angle brackets, since a quoted "tag.h" may be the game's own
    // header.
    if (opener == '<') {
        for (std::string_view bare : TAGLIB_BARE) {
            if (name == bare) return true;
        }
    }
    return false;
}

std::optional<std::string> IncludeRules::Violation(std::string_view file, std::string_view line) {
    char opener = 0;
    std::string name;
    if (!IncludedName(line, opener, name)) return std::nullopt;
    const std::string_view folder = FirstFolder(file);
    const auto& games = GameFolders();
    const bool gameFolder = std::find(games.begin(), games.end(), folder) != games.end();
    // The front end is the game's too: it reaches SDL and the rest through src/platform as well.
    const bool gameCode = gameFolder || folder == "app";
    if (folder == "platform" && opener == '"') {
        const std::string_view target = FirstFolder(name);
        if (target == "app" || std::find(games.begin(), games.end(), target) != games.end()) {
            return "the engine layer includes a game header";
        }
    }
    // Checked before the order, which ignores folders it does not list and would let "SDL2/SDL.h"
    // through.
    if (gameCode && IsLibraryHeader(opener, name)) {
        return "a game folder includes a library header; reach it through src/platform";
    }
    if (opener == '"' && name.find('/') != std::string::npos) return OrderBreach(file, FirstFolder(name));
    return std::nullopt;
}

// Both counters restart at zero, so they describe this call alone. A folder that cannot be opened
// makes the iterator throw.
std::vector<std::string> IncludeRules::Scan(const std::string& srcFolder, int& filesRead, int& includesRead) {
    namespace fs = std::filesystem;
    std::vector<std::string> breaches;
    filesRead = 0;
    includesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(srcFolder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl")) continue;
        // Forward slashes on every platform, because FirstFolder splits on '/'.
        const std::string relative = fs::relative(entry.path(), srcFolder).generic_string();
        std::ifstream in(entry.path());
        ++filesRead;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            char opener = 0;
            std::string name;
            // Counts every include that parses, kept rule or not, so a caller can tell a clean
            // tree from an unread one.
            if (IncludedName(line, opener, name)) ++includesRead;
            if (auto why = Violation(relative, line)) {
                breaches.push_back(relative + ":" + std::to_string(number) + ": " + line + " -- " + *why);
            }
        }
    }
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

}  // namespace spectrail::testing
