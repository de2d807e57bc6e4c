#include "platform/media/MediaScanner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/media/CoverCache.h"
#include "platform/media/MediaIndex.h"
#include "platform/media/RefusedFiles.h"
#include "platform/media/TagReader.h"

namespace fs = std::filesystem;

namespace platform::media {

struct MediaScanner::Entry {
    std::string path;
    int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
};

namespace {

// What the walk looks at; anything else in a music folder (covers, playlists) is not opened.
bool IsAudioName(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name) return false;
    std::string ext(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::unordered_set<std::string> audio = {".mp3", ".m4a", ".mp4", ".wav", ".flac", ".ogg", ".oga", ".opus"};
    return audio.count(ext) != 0;
}

// Hidden folders hold trash and caches, not the player's music.
bool IsHidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// How a found file stood in the index before this scan.
enum class Before { New, Readable, Unreadable };

// Every open and close takes a lock on the descriptor table that a process's threads share:
// fifteen readers opening thousands of small files queue for it more than they read (the file
// calls stopped scaling at about four threads). A reader thread takes a table of its own; the
// copies it holds of the process's other descriptors close when the thread ends, and locks on
// them stay with the thread that took them.
void OwnDescriptorTable() {
#ifdef __linux__
    ::unshare(CLONE_FILES);  // refused: the shared table still works, only slower
#endif
}

// Runs `work` on `threads` threads, this one among them.
template <class Work>
void OnThreads(size_t threads, Work work) {
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace

// One file to read, and what reading it gave. `ready` turns true once the outcome is in.
struct MediaScanner::Pending {
    size_t entry = 0;
    Before before = Before::New;
    bool ok = false;
    MediaIndex::File file;
    std::string error;
    std::string coverError;
    std::atomic<bool> ready{false};
};

MediaScanner::MediaScanner(Options options) : options_(std::move(options)) {}

MediaScanner::~MediaScanner() {
    thread_.Join();
}

void MediaScanner::Start() {
    if (Running()) return;
    thread_.Join();
    running_.store(true, std::memory_order_release);
    thread_ = WorkThread([this] {
        report_ = Scan();
        running_.store(false, std::memory_order_release);
    });
}

MediaScanner::Report MediaScanner::Wait() {
    thread_.Join();
    return report_;
}

MediaScanner::Report MediaScanner::Run() {
    Wait();
    running_.store(true, std::memory_order_release);
    report_ = Scan();
    running_.store(false, std::memory_order_release);
    return report_;
}

unsigned MediaScanner::Threads() const {
    return options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());
}

void MediaScanner::WalkTree(const std::string& root, bool recurse, std::vector<Entry>& out) {
    auto take = [&](int dirFd, const char* name, const std::string& path) {
        struct stat st {};
        if (!IsAudioName(name)) {
            // Only where refused files go: elsewhere a cover or a text beside the songs is normal.
            if (RefusedFiles::Removes() && ::fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
                RefusedFiles::NotAudio(path);
            }
            return;
        }
        // Follows a link to a file; a link to a folder is not walked (it may loop).
        if (::fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
        out.push_back({path, static_cast<int64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)});
    };
    if (!recurse) {
        take(AT_FDCWD, root.c_str(), root);
        found_.fetch_add(static_cast<int>(out.size()), std::memory_order_relaxed);
        return;
    }
    // Names are looked up relative to their open folder: one path walk per folder, not per file.
    std::vector<std::string> folders = {root};
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            Log::Write("Cannot read music folder " + folder + ": " + std::strerror(errno));
            continue;
        }
        const size_t before = out.size();
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.') continue;  // ".", ".." and hidden folders: trash and caches
            const std::string path = folder + "/" + name;
            if (entry->d_type == DT_DIR) {
                folders.push_back(path);
            } else if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
                    folders.push_back(path);
                } else {
                    take(::dirfd(dir), name, path);
                }
            } else {
                take(::dirfd(dir), name, path);
            }
        }
        ::closedir(dir);
        // Counted a folder at a time: every walking thread adding each file to one counter
        // would have them queue for it.
        found_.fetch_add(static_cast<int>(out.size() - before), std::memory_order_relaxed);
    }
}

void MediaScanner::Walk(const Volume& volume, std::vector<Entry>& out) {
    // The folders' first level split among the threads: a library of artist folders walks
    // on every core, and a slow disk's waits overlap.
    std::vector<std::pair<std::string, bool>> parts;  // (path, is a folder to walk)
    for (const std::string& folder : volume.folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        const fs::path root = fs::absolute(folder, ec).lexically_normal();
        if (ec || !fs::is_directory(root, ec)) {
            Log::Write("Music folder " + folder + " is not there; nothing to scan in it");
            continue;
        }
        for (fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (IsHidden(it->path())) continue;
            parts.emplace_back(it->path().string(), it->is_directory(ec));
        }
        if (ec) Log::Write("Cannot read music folder " + root.string() + ": " + ec.message());
    }
    // Paths in order, so a first scan numbers the rows the same way every time. Each part is
    // sorted on its walking thread; a folder's paths all start with its name and a '/', so parts
    // in the order of those starts follow each other.
    auto start = [](const std::pair<std::string, bool>& part) { return part.second ? part.first + '/' : part.first; };
    std::sort(parts.begin(), parts.end(), [&](const auto& a, const auto& b) { return start(a) < start(b); });
    const auto byPath = [](const Entry& a, const Entry& b) { return a.path < b.path; };
    std::vector<std::vector<Entry>> found(parts.size());
    std::atomic<size_t> next{0};
    OnThreads(std::min<size_t>(Threads(), parts.size()), [&] {
        for (size_t i = next.fetch_add(1); i < parts.size(); i = next.fetch_add(1)) {
            WalkTree(parts[i].first, parts[i].second, found[i]);
            std::sort(found[i].begin(), found[i].end(), byPath);
        }
    });
    for (auto& part : found) std::move(part.begin(), part.end(), std::back_inserter(out));
    // A folder named twice (or inside another) gives each file once.
    if (!std::is_sorted(out.begin(), out.end(), byPath)) std::sort(out.begin(), out.end(), byPath);
    out.erase(std::unique(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path == b.path; }), out.end());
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
        try {
            ScanVolume(volume, index, covers, report);
        } catch (const std::exception& e) {
            report.ok = false;
            report.error = e.what();
            Log::Write("Cannot write the media index " + options_.indexPath + ": " + report.error);
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

void MediaScanner::ScanVolume(const Volume& volume, MediaIndex& index, CoverCache& covers, Report& report) {
    std::vector<Entry> entries;
    Walk(volume, entries);
    report.found += static_cast<int>(entries.size());

    // Unchanged files are done at once; the others are read below. What the index knows and
    // the walk did not find is gone.
    std::unordered_map<std::string, MediaIndex::Known> known = index.KnownFiles(volume.name);
    std::vector<std::unique_ptr<Pending>> pending;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        Before before = Before::New;
        if (auto it = known.find(e.path); it != known.end()) {
            const MediaIndex::Known k = it->second;
            known.erase(it);
            // A mode change (chmod) touches only ctime, and may make a bad file readable.
            const bool same = k.size == e.size && k.mtimeNs == e.mtimeNs && (!k.unreadable || k.ctimeNs == e.ctimeNs);
            if (same) {
                if (k.unreadable) ++report.unreadable;
                done_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            before = k.unreadable ? Before::Unreadable : Before::Readable;
        }
        pending.push_back(std::make_unique<Pending>());
        pending.back()->entry = i;
        pending.back()->before = before;
    }
    report.read += static_cast<int>(pending.size());
    if (pending.empty() && known.empty()) return;  // nothing changed: no write at all

    // Readers on every other thread; this one writes each result, in path order, as it comes.
    std::atomic<size_t> next{0};
    auto read = [&] {
        OwnDescriptorTable();
        TagReader reader;
        TagReader::Tags tags;
        for (size_t j = next.fetch_add(1); j < pending.size(); j = next.fetch_add(1)) {
            Pending& p = *pending[j];
            const Entry& e = entries[p.entry];
            // The size and time from before the read: a file that changes while it is read
            // differs from them at the next scan and is read again then.
            p.file.path = e.path;
            p.file.size = e.size;
            p.file.mtimeNs = e.mtimeNs;
            p.ok = reader.Read(e.path, tags, p.error);
            if (p.ok) {
                p.file.title = std::move(tags.title);
                p.file.artist = std::move(tags.artist);
                p.file.album = std::move(tags.album);
                p.file.durationMs = tags.durationMs;
                if (!tags.picture.empty()) p.file.coverPath = covers.Store(tags.picture, p.coverError);
            }
            done_.fetch_add(1, std::memory_order_relaxed);
            p.ready.store(true, std::memory_order_release);
            p.ready.notify_one();
        }
    };
    std::vector<std::thread> readers;
    // The writing thread is busy the whole time too: it keeps a core of its own.
    const size_t threads = std::min<size_t>(Threads() > 2 ? Threads() - 1 : Threads(), pending.size());
    for (size_t t = 0; t < threads; ++t) readers.emplace_back(read);
    struct Joiner {
        std::vector<std::thread>& threads;
        ~Joiner() {
            for (std::thread& t : threads) t.join();
        }
    } joiner{readers};

    MediaIndex::Transaction write(index, volume.name);
    for (const std::unique_ptr<Pending>& owned : pending) {
        Pending& p = *owned;
        // Woken by the reader that finishes it: a sleep would lose its slack on every file the
        // writer reaches before its reader is done.
        p.ready.wait(false, std::memory_order_acquire);
        const std::string& path = entries[p.entry].path;
        if (p.ok) {
            if (!p.coverError.empty()) Log::Write("Cover of " + path + " not kept: " + p.coverError);
            (p.before == Before::Readable ? report.updated : report.added)++;
            if (p.before == Before::Readable) {
                write.Upsert(p.file);
            } else {
                write.Add(std::move(p.file));
            }
            if (p.before == Before::Unreadable) write.Mended(path);
        } else {
            Log::Write("Cannot read " + path + ": " + p.error);
            RefusedFiles::Unreadable(path);
            ++report.unreadable;
            if (p.before == Before::Readable) ++report.removed;
            const Entry& e = entries[p.entry];
            write.Fail({e.path, e.size, e.mtimeNs, e.ctimeNs});
        }
    }
    for (const auto& [path, k] : known) {
        if (!k.unreadable) ++report.removed;
        write.Forget(path);
    }
    write.Commit();
}

}  // namespace platform::media
