#include "platform/media/MediaScanner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <semaphore>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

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
    static const std::unordered_set<std::string> audio = {".mp3",  ".m4a", ".mp4", ".wav",
                                                          ".flac", ".ogg", ".oga", ".opus"};
    return audio.count(ext) != 0;
}

// Hidden folders hold trash and caches, not the player's music.
bool IsHidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Tags over TagReader::BIG read at once by all of a scan's readers: a few times 4 MB each at
// most, so a folder of big covers costs the same few tens of megabytes on any number of cores.
constexpr std::ptrdiff_t BIG_TAGS_AT_ONCE = 2;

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

// Threads that all run one piece of work, joined however the caller leaves (an exception
// included: a thread still joinable when its std::thread goes ends the process). A thread the
// system refuses to start is one fewer, logged; the work's own exception is kept for Rethrow.
class Workers {
public:
    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers() { Join(); }

    // Starts up to `count` threads running `work` and says how many started.
    template <class Work>
    size_t Start(size_t count, Work work) {
        threads_.reserve(threads_.size() + count);
        try {
            for (size_t t = 0; t < count; ++t) threads_.emplace_back([this, work] { Guarded(work); });
        } catch (const std::system_error& e) {
            Log::Write(std::string("Cannot start a scanning thread: ") + e.what());
        }
        return threads_.size();
    }
    void Join() {
        for (std::thread& t : threads_) {
            if (t.joinable()) t.join();
        }
        threads_.clear();
    }
    // After Join: the first exception a thread's work threw, thrown again on this thread.
    void Rethrow() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    template <class Work>
    void Guarded(Work& work) {
        try {
            work();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Runs `work` on `threads` threads, this one among them; an exception in any of them comes
// out here once all are done.
template <class Work>
void OnThreads(size_t threads, Work work) {
    Workers helpers;
    if (threads > 1) helpers.Start(threads - 1, work);
    work();
    helpers.Join();
    helpers.Rethrow();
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
    std::string note;  // what of the tags was left out as too big
    std::atomic<bool> ready{false};
};

// The folders walked so far, by device and inode, shared by the walking threads: a folder
// reached twice (a bind mount of its parent, a folder named twice by another path) is walked
// once, and a mount that loops ends.
class MediaScanner::Visited {
public:
    // True the first time the folder open at `fd` is seen.
    bool First(int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return true;
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.emplace(st.st_dev, st.st_ino).second;
    }

private:
    std::mutex mutex_;
    std::set<std::pair<dev_t, ino_t>> seen_;
};

MediaScanner::MediaScanner(Options options) : options_(std::move(options)) {}

MediaScanner::~MediaScanner() { thread_.Join(); }

void MediaScanner::Start() {
    if (Running()) return;
    thread_.Join();
    running_.store(true, std::memory_order_release);
    try {
        thread_ = WorkThread([this] {
            report_ = ScanGuarded();
            running_.store(false, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        report_ = Report{};
        report_.ok = false;
        report_.error = std::string("cannot start the scan: ") + e.what();
        Log::Write("The music folders were not scanned: " + report_.error);
        running_.store(false, std::memory_order_release);
    }
}

MediaScanner::Report MediaScanner::Wait() {
    thread_.Join();
    return report_;
}

MediaScanner::Report MediaScanner::Run() {
    Wait();
    running_.store(true, std::memory_order_release);
    report_ = ScanGuarded();
    running_.store(false, std::memory_order_release);
    return report_;
}

// A scan that fails on the way (no memory for a huge folder, a thread that cannot start)
// reports it; nothing leaves the scan's thread.
MediaScanner::Report MediaScanner::ScanGuarded() {
    try {
        return Scan();
    } catch (const std::exception& e) {
        Report report;
        report.ok = false;
        report.error = e.what();
        Log::Write("The music folders could not be scanned: " + report.error);
        return report;
    }
}

unsigned MediaScanner::Threads() const {
    return options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());
}

void MediaScanner::WalkTree(const std::string& root, bool recurse, Visited& visited, std::vector<Entry>& out) {
    auto take = [&](int dirFd, const char* name, const std::string& path) {
        struct stat st {};
        // Follows a link to a file; a link to a folder is not walked (it may loop).
        if (!IsAudioName(name)) {
            // Only where refused files go: elsewhere a cover or a text beside the songs is normal.
            if (RefusedFiles::Removes() && ::fstatat(dirFd, name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
                RefusedFiles::NotAudio(path);
            }
            return;
        }
        if (::fstatat(dirFd, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
        out.push_back({path, static_cast<int64_t>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)});
    };
    // A link to a folder is not walked: it may lead back up (`loop -> .`, `up -> ..`) or out of
    // the folders the player chose. A link to a file is read like the file.
    auto link = [&](int dirFd, const char* name, const std::string& path) {
        struct stat st {};
        if (::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) {
            Log::Write("Not walking " + path + ": it is a link to a folder (name the folder itself to scan it)");
            return;
        }
        take(dirFd, name, path);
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
        if (!visited.First(::dirfd(dir))) {
            ::closedir(dir);
            continue;
        }
        const size_t before = out.size();
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.') continue;  // ".", ".." and hidden folders: trash and caches
            const std::string path = folder + "/" + name;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                folders.push_back(path);
            } else if (type == DT_LNK) {
                link(::dirfd(dir), name, path);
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
    Visited visited;
    std::vector<std::pair<std::string, bool>> parts;  // (path, is a folder to walk)
    for (const std::string& folder : volume.folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        // The chosen folder itself may be a link: the player named it.
        const fs::path root = fs::absolute(folder, ec).lexically_normal();
        if (ec || !fs::is_directory(root, ec)) {
            Log::Write("Music folder " + folder + " is not there; nothing to scan in it");
            continue;
        }
        // Its subfolders are claimed as they are walked; its own files are listed here.
        DIR* dir = ::opendir(root.c_str());
        const bool first = dir && visited.First(::dirfd(dir));
        if (dir) ::closedir(dir);
        if (!first) continue;
        for (fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (IsHidden(it->path())) continue;
            std::error_code typeError;
            const bool isLink = it->is_symlink(typeError);
            const bool isFolder = it->is_directory(typeError);
            if (isLink && isFolder) {
                Log::Write("Not walking " + it->path().string() +
                           ": it is a link to a folder (name the folder itself to scan it)");
                continue;
            }
            parts.emplace_back(it->path().string(), isFolder);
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
            WalkTree(parts[i].first, parts[i].second, visited, found[i]);
            std::sort(found[i].begin(), found[i].end(), byPath);
        }
    });
    for (auto& part : found) std::move(part.begin(), part.end(), std::back_inserter(out));
    // A folder named twice (or inside another) gives each file once.
    if (!std::is_sorted(out.begin(), out.end(), byPath)) std::sort(out.begin(), out.end(), byPath);
    out.erase(std::unique(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path == b.path; }),
              out.end());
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
            break;  // what stopped this volume's writing (a full disk, a lock) stops the next one's too
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

void MediaScanner::ScanVolume(const Volume& volume, MediaIndex& index, CoverCache& covers, Report& report) {
    std::vector<Entry> entries;
    Walk(volume, entries);
    report.found += static_cast<int>(entries.size());
    // What the index knows and the walk did not find is gone.
    std::unordered_map<std::string, MediaIndex::Known> known = index.KnownFiles(volume.name);
    PendingList pending = SortOut(entries, known, report);
    report.read += static_cast<int>(pending.size());
    if (pending.empty() && known.empty()) return;  // nothing changed: no write at all
    ReadAndWrite(volume, entries, pending, known, index, covers, report);
}

// Unchanged files are done at once; the others are to be read. What is left in `known` is gone.
MediaScanner::PendingList MediaScanner::SortOut(const std::vector<Entry>& entries,
                                                std::unordered_map<std::string, MediaIndex::Known>& known,
                                                Report& report) {
    PendingList pending;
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
    return pending;
}

// Readers on every other thread; this one writes each result, in path order, as it comes.
void MediaScanner::ReadAndWrite(const Volume& volume, const std::vector<Entry>& entries, PendingList& pending,
                                const std::unordered_map<std::string, MediaIndex::Known>& gone, MediaIndex& index,
                                CoverCache& covers, Report& report) {
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    // Big tags (a picture of megabytes) two at a time, whatever the number of readers.
    std::counting_semaphore<> bigTags(BIG_TAGS_AT_ONCE);
    // Declared before the threads start, so that they are joined whatever happens below; told
    // to stop first when the writing fails, so that they do not read on for nothing.
    Workers readers;
    struct StopReaders {
        std::atomic<bool>& stop;
        Workers& readers;
        ~StopReaders() {
            stop.store(true, std::memory_order_relaxed);
            readers.Join();
        }
    } stopReaders{stop, readers};
    // The writing thread is busy the whole time too: it keeps a core of its own.
    const size_t threads = std::min<size_t>(Threads() > 2 ? Threads() - 1 : Threads(), pending.size());
    if (readers.Start(threads, [&] { Read(entries, pending, next, stop, bigTags, covers); }) == 0) {
        // Not one reader could start: this thread reads everything first.
        Read(entries, pending, next, stop, bigTags, covers);
    }
    MediaIndex::Transaction write(index, volume.name);
    WriteResults(entries, pending, gone, write, report);
    write.Commit();
}

// One reader thread: files from the shared counter until none is left. Whatever goes wrong with
// a file is that file's outcome, so the writer waiting for it is always woken.
void MediaScanner::Read(const std::vector<Entry>& entries, PendingList& pending, std::atomic<size_t>& next,
                        const std::atomic<bool>& stop, std::counting_semaphore<>& bigTags, CoverCache& covers) {
    OwnDescriptorTable();
    std::unique_ptr<TagReader> reader;
    std::string noReader;
    try {
        reader = std::make_unique<TagReader>(&bigTags);
    } catch (const std::exception& e) {
        noReader = std::string("cannot start a tag reader: ") + e.what();
    }
    TagReader::Tags tags;
    for (size_t j = next.fetch_add(1); j < pending.size() && !stop.load(std::memory_order_relaxed);
         j = next.fetch_add(1)) {
        Pending& p = *pending[j];
        const Entry& e = entries[p.entry];
        try {
            // The size and time from before the read: a file that changes while it is read
            // differs from them at the next scan and is read again then.
            p.file.path = e.path;
            p.file.size = e.size;
            p.file.mtimeNs = e.mtimeNs;
            p.ok = reader && reader->Read(e.path, tags, p.error);
            if (!reader) p.error = noReader;
            if (p.ok) {
                p.file.title = std::move(tags.title);
                p.file.artist = std::move(tags.artist);
                p.file.album = std::move(tags.album);
                p.file.durationMs = tags.durationMs;
                p.note = std::move(tags.note);
                if (!tags.picture.empty()) p.file.coverPath = covers.Store(tags.picture, p.coverError);
            }
        } catch (const std::exception& ex) {
            p.ok = false;
            p.error = std::string("reading failed: ") + ex.what();
        }
        tags.picture = std::string();  // a big cover's memory goes back at once
        if (reader) reader->Release();
        done_.fetch_add(1, std::memory_order_relaxed);
        p.ready.store(true, std::memory_order_release);
        p.ready.notify_one();
    }
}

void MediaScanner::WriteResults(const std::vector<Entry>& entries, PendingList& pending,
                                const std::unordered_map<std::string, MediaIndex::Known>& gone,
                                MediaIndex::Transaction& write, Report& report) {
    for (const std::unique_ptr<Pending>& owned : pending) {
        Pending& p = *owned;
        // Woken by the reader that finishes it: a sleep would lose its slack on every file the
        // writer reaches before its reader is done.
        p.ready.wait(false, std::memory_order_acquire);
        const Entry& e = entries[p.entry];
        if (p.ok) {
            if (!p.note.empty()) Log::Write("Tags of " + e.path + " read in part: " + p.note);
            if (!p.coverError.empty()) Log::Write("Cover of " + e.path + " not kept: " + p.coverError);
            (p.before == Before::Readable ? report.updated : report.added)++;
            if (p.before == Before::Readable) {
                write.Upsert(p.file);
            } else {
                write.Add(std::move(p.file));
            }
            if (p.before == Before::Unreadable) write.Mended(e.path);
        } else {
            Log::Write("Cannot read " + e.path + ": " + p.error);
            RefusedFiles::Unreadable(e.path);
            ++report.unreadable;
            if (p.before == Before::Readable) ++report.removed;
            write.Fail({e.path, e.size, e.mtimeNs, e.ctimeNs});
        }
    }
    for (const auto& [path, k] : gone) {
        if (!k.unreadable) ++report.removed;
        write.Forget(path);
    }
}

}  // namespace platform::media
