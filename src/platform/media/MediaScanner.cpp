#include "platform/media/MediaScanner.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/media/CoverCache.h"
#include "platform/media/MediaIndex.h"
#include "platform/media/TagReader.h"

namespace fs = std::filesystem;

namespace platform::media {

struct MediaScanner::Entry {
    std::string path;
    int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
};

namespace {

// What the walk looks at; anything else in a music folder (covers, playlists) is not opened.
bool IsAudioName(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::unordered_set<std::string> audio = {".mp3", ".m4a", ".mp4", ".wav", ".flac", ".ogg", ".oga", ".opus"};
    return audio.count(ext) != 0;
}

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// How a found file stood in the index before this scan.
enum class Before { New, Readable, Unreadable };

struct Outcome {
    bool ok = false;
    MediaIndex::File file;
    std::string error;
    std::string coverError;
};

}  // namespace

MediaScanner::MediaScanner(Options options) : options_(std::move(options)) {}

MediaScanner::~MediaScanner() {
    if (thread_.joinable()) thread_.join();
}

void MediaScanner::Start() {
    if (Running()) return;
    if (thread_.joinable()) thread_.join();
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this] {
        report_ = Scan();
        running_.store(false, std::memory_order_release);
    });
}

MediaScanner::Report MediaScanner::Wait() {
    if (thread_.joinable()) thread_.join();
    return report_;
}

MediaScanner::Report MediaScanner::Run() {
    Wait();
    running_.store(true, std::memory_order_release);
    report_ = Scan();
    running_.store(false, std::memory_order_release);
    return report_;
}

void MediaScanner::Walk(const Volume& volume, std::vector<Entry>& out) {
    std::unordered_set<std::string> seen;
    for (const std::string& folder : volume.folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        const fs::path root = fs::absolute(folder, ec).lexically_normal();
        if (ec || !fs::is_directory(root, ec)) {
            Log::Write("Music folder " + folder + " is not there; nothing to scan in it");
            continue;
        }
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path& path = it->path();
            // Hidden folders hold trash and caches, not the player's music.
            if (path.filename().string().front() == '.') {
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (!IsAudioName(path)) continue;
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            const std::string text = path.lexically_normal().string();
            if (!seen.insert(text).second) continue;
            out.push_back({text, static_cast<int64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)});
            found_.fetch_add(1, std::memory_order_relaxed);
        }
        if (ec) Log::Write("Cannot read all of music folder " + root.string() + ": " + ec.message());
    }
    // Paths in order, so a first scan numbers the rows the same way every time.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
}

MediaScanner::Report MediaScanner::Scan() {
    const auto started = std::chrono::steady_clock::now();
    Report report;
    done_.store(0);
    found_.store(0);
    MediaIndex index;
    if (!index.OpenForWriting(options_.indexPath, report.error)) {
        report.ok = false;
        Log::Write("Cannot open the media index " + options_.indexPath + ": " + report.error);
        return report;
    }
    CoverCache covers(options_.coverFolder);
    for (const Volume& volume : options_.volumes) {
        std::vector<Entry> entries;
        Walk(volume, entries);
        report.found += static_cast<int>(entries.size());

        // Unchanged files are done at once; the others are read below.
        std::unordered_map<std::string, MediaIndex::Known> known = index.KnownFiles(volume.name);
        std::vector<size_t> toRead;
        std::vector<Before> before;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            auto it = known.find(e.path);
            if (it == known.end()) {
                toRead.push_back(i);
                before.push_back(Before::New);
                continue;
            }
            const MediaIndex::Known k = it->second;
            known.erase(it);
            // A mode change (chmod) touches only ctime, and may make a bad file readable.
            const bool same = k.size == e.size && k.mtimeNs == e.mtimeNs && (!k.unreadable || k.ctimeNs == e.ctimeNs);
            if (same) {
                if (k.unreadable) ++report.unreadable;
                done_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            toRead.push_back(i);
            before.push_back(k.unreadable ? Before::Unreadable : Before::Readable);
        }

        std::vector<Outcome> outcomes(toRead.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            TagReader reader;
            TagReader::Tags tags;
            for (size_t j = next.fetch_add(1); j < toRead.size(); j = next.fetch_add(1)) {
                const Entry& e = entries[toRead[j]];
                Outcome& o = outcomes[j];
                // The size and time from before the read: a file that changes while it is read
                // differs from them at the next scan and is read again then.
                o.file.path = e.path;
                o.file.size = e.size;
                o.file.mtimeNs = e.mtimeNs;
                o.ok = reader.Read(e.path, tags, o.error);
                if (o.ok) {
                    o.file.title = std::move(tags.title);
                    o.file.artist = std::move(tags.artist);
                    o.file.album = std::move(tags.album);
                    o.file.durationMs = tags.durationMs;
                    if (!tags.picture.empty()) o.file.coverPath = covers.Store(tags.picture, o.coverError);
                }
                done_.fetch_add(1, std::memory_order_relaxed);
            }
        };
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t threads = std::min<size_t>(options_.threads ? options_.threads : cores, toRead.size());
        std::vector<std::thread> helpers;
        for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
        for (std::thread& t : helpers) t.join();
        report.read += static_cast<int>(toRead.size());

        MediaIndex::Changes changes;
        for (size_t j = 0; j < toRead.size(); ++j) {
            Outcome& o = outcomes[j];
            const Entry& e = entries[toRead[j]];
            if (o.ok) {
                if (!o.coverError.empty()) Log::Write("Cover of " + e.path + " not kept: " + o.coverError);
                (before[j] == Before::Readable ? report.updated : report.added)++;
                changes.upserts.push_back(std::move(o.file));
            } else {
                Log::Write("Cannot read " + e.path + ": " + o.error);
                ++report.unreadable;
                if (before[j] == Before::Readable) ++report.removed;
                changes.failures.push_back({e.path, e.size, e.mtimeNs, e.ctimeNs});
            }
        }
        for (const auto& [path, k] : known) {
            if (!k.unreadable) ++report.removed;
            changes.gone.push_back(path);
        }
        std::string error;
        if (!index.Apply(volume.name, changes, error)) {
            report.ok = false;
            report.error = error;
            Log::Write("Cannot write the media index " + options_.indexPath + ": " + error);
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace platform::media
