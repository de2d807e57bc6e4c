// MediaScanner: fills the media index from the music folders. Walks each volume's folders,
// skips files whose path, size and modification time the index already holds, reads the rest
// with one TagReader per thread, stores their covers once by content hash and writes all rows
// of a volume in one transaction; rows of files that are gone are removed. Runs on a
// background thread with progress readable from any thread, or on the caller's thread. Stays
// inside the folders it is given: links to folders are not walked, and each folder (by device
// and inode) is walked once. Depends on MediaIndex, TagReader and CoverCache. Leaves out
// watching folders for changes.
#pragma once

#include <atomic>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/WorkThread.h"
#include "platform/media/MediaIndex.h"

namespace platform::media {

class CoverCache;

class MediaScanner {
public:
    struct Volume {
        std::string name;                  // MediaStore::EXTERNAL or INTERNAL
        std::vector<std::string> folders;  // searched with all their subfolders
    };
    struct Options {
        std::string indexPath;
        std::string coverFolder;
        std::vector<Volume> volumes;
        unsigned threads = 0;  // tag-reading threads; 0: one per core
    };
    struct Report {
        int found = 0;       // audio files in the folders
        int added = 0;       // new rows
        int updated = 0;     // rows of changed files
        int removed = 0;     // rows of files that are gone or no longer readable
        int unreadable = 0;  // files with no row: not audio, damaged, not allowed to be read
        int read = 0;        // files whose tags were read in this scan
        double seconds = 0.0;
        bool ok = true;  // false: the index could not be written (`error` says why)
        std::string error;
    };

    explicit MediaScanner(Options options);
    ~MediaScanner();  // waits for a running scan
    MediaScanner(const MediaScanner&) = delete;
    MediaScanner& operator=(const MediaScanner&) = delete;

    // Starts a scan on a background thread; does nothing while one runs.
    void Start();
    bool Running() const { return running_.load(std::memory_order_acquire); }
    // Files dealt with (skipped as unchanged, or read) and files found so far: a scan shows
    // done / found. Found grows while the folders are walked.
    int Done() const { return done_.load(std::memory_order_relaxed); }
    int Found() const { return found_.load(std::memory_order_relaxed); }
    // Waits for the background scan and gives its report (that of the last scan when none runs).
    Report Wait();

    // One whole scan on the calling thread.
    Report Run();

private:
    struct Entry;
    struct Pending;
    class Visited;
    using PendingList = std::vector<std::unique_ptr<Pending>>;
    Report Scan();
    Report ScanGuarded();
    void ScanVolume(const Volume& volume, MediaIndex& index, CoverCache& covers, Report& report);
    void Walk(const Volume& volume, std::vector<Entry>& out);
    void WalkTree(const std::string& root, bool recurse, Visited& visited, std::vector<Entry>& out);
    PendingList SortOut(const std::vector<Entry>& entries, std::unordered_map<std::string, MediaIndex::Known>& known,
                        Report& report);
    void ReadAndWrite(const Volume& volume, const std::vector<Entry>& entries, PendingList& pending,
                      const std::unordered_map<std::string, MediaIndex::Known>& gone, MediaIndex& index,
                      CoverCache& covers, Report& report);
    void Read(const std::vector<Entry>& entries, PendingList& pending, std::atomic<size_t>& next,
              const std::atomic<bool>& stop, std::counting_semaphore<>& bigTags, CoverCache& covers);
    void WriteResults(const std::vector<Entry>& entries, PendingList& pending,
                      const std::unordered_map<std::string, MediaIndex::Known>& gone, MediaIndex::Transaction& write,
                      Report& report);
    unsigned Threads() const;

    Options options_;
    std::atomic<int> done_{0};
    std::atomic<int> found_{0};
    std::atomic<bool> running_{false};
    WorkThread thread_;
    Report report_;
};

}  // namespace platform::media
