// MediaIndex: the media index file, a SQLite database in the data folder. Holds one row per
// readable audio file (audio), one per album (albums, with its cover path) and one per file
// that could not be read (unreadable, so an unchanged bad file is not read again). Depends on
// SQLite (inside the .cpp only) and the log. Leaves out deciding what changed: the scanner does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/media/Cursor.h"

struct sqlite3;

namespace platform::media {

class MediaIndex {
public:
    // What the scanner read from one audio file.
    struct File {
        std::string path;  // absolute
        int64_t size = 0;
        int64_t mtimeNs = 0;               // modification time, nanoseconds since the epoch
        std::string title, artist, album;  // empty: the file has no such tag
        int64_t durationMs = 0;
        bool isMusic = true;
        std::string coverPath;  // the extracted cover image, empty when the file has none
    };
    // A file the scanner could not read, remembered until it changes.
    struct Failure {
        std::string path;
        int64_t size = 0, mtimeNs = 0, ctimeNs = 0;  // ctime: a mode change makes it readable
    };
    // What the index knows of a path, for skipping unchanged files.
    struct Known {
        int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
        bool unreadable = false;
    };
    MediaIndex();
    ~MediaIndex();
    MediaIndex(const MediaIndex&) = delete;
    MediaIndex& operator=(const MediaIndex&) = delete;

    // Opens the file for writing, making it and its tables when missing. A file that is not a
    // database of ours (damaged, an older layout) is set aside as path + ".broken" and started
    // anew: the index only mirrors the music folders, the next scan fills it again. A good index
    // that cannot be written now (a full disk, a write lock another program holds longer than
    // WRITE_WAIT_MS) is left as it is: false, and `error` says why.
    bool OpenForWriting(const std::string& path, std::string& error);

    // What reading found: an index of ours, no file, a file with no tables yet, or a failure.
    enum class Found { Ready, Missing, Empty, Failed };
    // Opens an existing file for reading only.
    Found OpenToRead(const std::string& path, std::string& error);
    // OpenToRead, true for Ready only.
    bool OpenForReading(const std::string& path, std::string& error);

    // How long a writer waits for another connection's write lock, and a reader for a scan's.
    static constexpr int WRITE_WAIT_MS = 10000;
    static constexpr int READ_WAIT_MS = 5000;

    // Every path of the volume the index holds, readable or not.
    std::unordered_map<std::string, Known> KnownFiles(const std::string& volume);

    // One volume's changes written as they come, committed at once: a scan writes rows while its
    // other threads still read files. Every call throws std::runtime_error on a failure; a
    // transaction that is not committed leaves the index as it was.
    class Transaction {
    public:
        Transaction(MediaIndex& index, const std::string& volume);  // takes the write lock
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Upsert(const File& file);         // a new file or a changed one
        void Add(File file);                   // a file the index holds no row for (written in batches)
        void Fail(const Failure& failure);     // the file has no row and is remembered as bad
        void Forget(const std::string& path);  // the file is gone
        void Mended(const std::string& path);  // an upserted file that was bad before
        // Brings every album's cover up to date and makes the changes visible at once.
        void Commit();

    private:
        struct Statements;
        // An album made in this transaction with a cover: its first file by path with one so far.
        struct NewAlbum {
            std::string coverFrom, cover;
            bool stored = false;  // the album's row already holds `cover`
        };
        void NoteAlbum(const File& f, int64_t albumId, bool made, bool madeNow);
        void WriteUpsert(const File& f);
        void Flush();

        sqlite3* db_;
        std::unique_ptr<Statements> statements_;
        bool done_ = false;
        bool reshaped_ = false;  // a row was replaced or removed: every album is checked at commit
        std::unordered_map<int64_t, NewAlbum> newAlbums_;  // by album id
        std::unordered_set<int64_t> grownAlbums_;          // older albums that gained files
    };

    // SELECT `columns` FROM `table` WHERE (`selection`) AND volume = the given volume, with
    // `args` bound to the selection's '?' in order. The caller has checked table and column
    // names; the selection is the caller's code, never outside input (values go in args).
    // Throws std::runtime_error with SQLite's message when the query fails.
    Cursor Select(const std::string& table, const std::vector<std::string>& columns, const std::string& volume,
                  const std::string& selection, const std::vector<std::string>& args, const std::string& orderBy);

private:
    enum class Made { Ready, NotOurs, Failed };
    bool Open(const std::string& path, int flags, int busyMs, std::string& error);
    Made CreateTables(std::string& error);
    void Close();

    sqlite3* db_ = nullptr;
};

}  // namespace platform::media
