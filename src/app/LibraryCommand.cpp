#include "app/LibraryCommand.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/CommandLine.h"
#include "app/DataFolderSession.h"
#include "app/ExitCode.h"
#include "app/JsonWriter.h"
#include "core/PlayerSettings.h"
#include "library/AlbumLoader.h"
#include "platform/engine/Log.h"
#include "platform/media/MediaIndex.h"
#include "platform/media/MediaLibrary.h"
#include "platform/media/MediaStore.h"
#include "platform/media/MusicFolders.h"
#include "platform/storage/DataFolder.h"

namespace spectrail::app {

namespace {

constexpr const char* USAGE =
    "usage: spectrail library scan [--music DIR]... [--data DIR]\n"
    "       spectrail library songs [--json] [--data DIR]";

// Progress a person can follow without a flood: one line every half second.
void ShowProgress(const platform::media::MediaLibrary& library) {
    std::fprintf(stderr, "Scanning: %d of %d files\n", library.Done(), library.Found());
}

int Scan(const CommandLine& cl) {
    // Named folders replace the default one, as a player pointing at a folder means that one;
    // the folders the settings add are scanned either way.
    PlayerSettings settings;
    settings.LoadFromDataFolder();
    const std::vector<std::string> folders =
        platform::media::MusicFolders::Choose(cl.Values("music"), settings.MusicFolders());
    platform::media::MediaLibrary library(platform::storage::DataFolder::Path(), folders,
                                          platform::media::MusicFolders::Bundled("spectrail"));
    // Asking from the command line is the player's leave to read the folders named.
    library.StartScan(true);
    auto next = std::chrono::steady_clock::now();
    while (library.Scanning()) {
        if (std::chrono::steady_clock::now() >= next) {
            ShowProgress(library);
            next += std::chrono::milliseconds(500);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const platform::media::MediaScanner::Report r = library.LastReport();
    std::fprintf(stderr, "Scanned: %d of %d files, %d read\n", r.found, r.found, r.read);
    if (!r.ok) {
        std::fprintf(stderr, "The media index could not be written: %s\n", r.error.c_str());
        return ExitCode::UNUSABLE;
    }
    JsonWriter w;
    w.Begin();
    const std::pair<const char*, int> counts[] = {{"found", r.found},
                                                  {"added", r.added},
                                                  {"updated", r.updated},
                                                  {"removed", r.removed},
                                                  {"unreadable", r.unreadable}};
    for (const auto& [key, value] : counts) {
        w.Key(key);
        w.Integer(value);
    }
    w.Key("seconds");
    w.Number(r.seconds);
    w.End();
    std::printf("%s\n", w.Text().c_str());
    return ExitCode::OK;
}

std::string SongJson(const AlbumData& song) {
    JsonWriter w;
    w.Begin();
    const std::pair<const char*, const std::string*> texts[] = {{"Album_Art", &song.Album_Art},
                                                                {"Album_ID", &song.Album_ID},
                                                                {"Album", &song.Album},
                                                                {"Song_Path", &song.Song_Path},
                                                                {"Artis", &song.Artis}};
    for (const auto& [key, value] : texts) {
        w.Key(key);
        w.String(*value);
    }
    w.Key("Duration");
    w.Number(song.Duration);
    w.End();
    return w.Text();
}

// One field of a tab-separated line: a tab or line break in a name (a file may be called so)
// would split the line, so they are written as \t, \n and \r, other control bytes as \xHH,
// and the backslash itself as \\; everything else, bytes that are not UTF-8 included, as it is.
std::string PlainField(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 || u == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out;
}

// Why a listing came out empty, in a line of its own on stderr (stdout stays the list).
int ExplainNoSongs() {
    platform::media::MediaIndex index;
    std::string error;
    const std::string path = platform::storage::DataFolder::Path() + platform::media::MediaStore::INDEX_FILE;
    switch (index.OpenToRead(path, error)) {
        case platform::media::MediaIndex::Found::Missing:
        case platform::media::MediaIndex::Found::Empty:
            std::fprintf(stderr, "No songs: the media index is empty (spectrail library scan fills it)\n");
            return ExitCode::OK;
        case platform::media::MediaIndex::Found::Failed:
            std::fprintf(stderr, "The media index cannot be read: %s\n", error.c_str());
            return ExitCode::UNUSABLE;
        case platform::media::MediaIndex::Found::Ready:
            break;
    }
    std::fprintf(stderr, "No songs: the media index holds no MP3 file longer than 45 seconds\n");
    return ExitCode::OK;
}

int Songs(const CommandLine& cl) {
    const bool json = cl.Has("json");
    const std::vector<AlbumData> songs = AlbumLoader::getAllMusic();
    for (const AlbumData& song : songs) {
        if (json) {
            std::printf("%s\n", SongJson(song).c_str());
        } else {
            std::printf("%.3f\t%s\t%s\t%s\n", static_cast<double>(song.Duration), PlainField(song.Artis).c_str(),
                        PlainField(song.Album).c_str(), PlainField(song.Song_Path).c_str());
        }
    }
    return songs.empty() ? ExplainNoSongs() : ExitCode::OK;
}

}  // namespace

std::string LibraryCommand::Usage() { return USAGE; }

int LibraryCommand::Run(const std::vector<std::string>& args) {
    CommandLine cl(args, {"music", "data"}, {"json"}, {"music"});
    if (!cl.Ok() || cl.Positional().size() != 1) {
        std::fprintf(stderr, "%s\n%s\n", cl.Ok() ? "scan or songs, please" : cl.Error().c_str(), USAGE);
        return ExitCode::BAD_WORDS;
    }
    const std::string& action = cl.Positional()[0];
    const bool scan = action == "scan";
    if ((!scan && action != "songs") || (scan && cl.Has("json")) || (!scan && cl.Has("music"))) {
        std::fprintf(stderr, "%s\n", USAGE);
        return ExitCode::BAD_WORDS;
    }
    if (!cl.NotEmpty("music")) {
        std::fprintf(stderr, "%s\n%s\n", cl.Error().c_str(), USAGE);
        return ExitCode::BAD_WORDS;
    }
    DataFolderSession session;
    DataFolderRequest request;
    request.folder = cl.Value("data");
    // A scan of the player's own folder waits a little for a game that is saving.
    request.wait = DataFolderSession::BATCH_WAIT;
    if (const int code = session.Open(request); code != ExitCode::OK) return code;
    // From here the debug log goes to the file only: stdout carries the answer, stderr the progress.
    platform::Log::SetEcho(false);
    return scan ? Scan(cl) : Songs(cl);
}

}  // namespace spectrail::app
