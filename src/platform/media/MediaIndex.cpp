// MediaIndex: SQLite in WAL mode, so the game reads the index while a scan writes it, and a
// scan's rows appear all at once when its transaction commits. Every value goes in through a
// bound parameter of a prepared statement.
#include "platform/media/MediaIndex.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/storage/Persistence.h"

namespace platform::media {

namespace {

// Raise it when the tables change: an index of another layout is started anew.
// 2: albums without a uniqueness index of their own (see AlbumIds).
constexpr int SCHEMA_VERSION = 2;

constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS albums (
  _id INTEGER PRIMARY KEY,
  volume TEXT NOT NULL,
  album TEXT NOT NULL,
  folder TEXT NOT NULL,
  album_art TEXT);
CREATE TABLE IF NOT EXISTS audio (
  _id INTEGER PRIMARY KEY,
  volume TEXT NOT NULL,
  _data TEXT NOT NULL UNIQUE,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  title TEXT,
  artist TEXT,
  album TEXT,
  album_id INTEGER NOT NULL,
  duration INTEGER,
  is_music INTEGER NOT NULL,
  art TEXT);
CREATE INDEX IF NOT EXISTS audio_album_id ON audio (album_id);
CREATE TABLE IF NOT EXISTS unreadable (
  _data TEXT PRIMARY KEY,
  volume TEXT NOT NULL,
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  ctime INTEGER NOT NULL);
)sql";

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The text must outlive the next Step: every caller binds and runs in one statement.
    Statement& Text(int index, std::string_view value) {
        Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
        return *this;
    }
    // Empty text is stored as no value: "the file has no such tag".
    Statement& TextOrNull(int index, std::string_view value) {
        if (value.empty()) {
            Check(sqlite3_bind_null(stmt_, index));
            return *this;
        }
        return Text(index, value);
    }
    Statement& Int(int index, int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void Run() {
        Step();
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int64_t ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::optional<std::string> ColumnOptional(int column) const {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
        return ColumnText(column);
    }
    int ParameterIndex(const char* name) const { return sqlite3_bind_parameter_index(stmt_, name); }
    sqlite3_stmt* Raw() const { return stmt_; }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// The album a file belongs to: its album title within its folder, as phones group them, so
// two folders' "Greatest Hits" stay apart and untagged files of one folder share a cover. The
// volume's albums are looked up once, when the transaction starts: a library of thousands of
// one-file albums would otherwise cost a look-up and an insert per file. This table is also
// what keeps an album once per volume, title and folder: only a transaction, holding the write
// lock, makes albums, and it knows them all; an index on the three long texts would cost every
// new album half its insert again.
class AlbumIds {
public:
    AlbumIds(sqlite3* db, const std::string& volume)
        : db_(db),
          volume_(volume),
          insert_(db, "INSERT INTO albums (volume, album, folder, album_art) VALUES (?, ?, ?, ?)") {
        Statement known(db, "SELECT _id, album, folder FROM albums WHERE volume = ?");
        known.Text(1, volume_);
        while (known.Step()) {
            const int64_t id = known.ColumnInt(0);
            cache_.emplace(Key(known.ColumnText(1), known.ColumnText(2)), id);
            firstNew_ = std::max(firstNew_, id + 1);
        }
    }

    // The file's album, made when it is new (`madeNow`), with the file's cover as its own. `made`:
    // the album was made in this transaction (new row ids only grow: the ids from `firstNew_` on).
    int64_t For(const MediaIndex::File& file, bool& made, bool& madeNow) {
        madeNow = false;
        const std::string_view folder = FolderOf(file.path);
        // Files come by path, so the files of an album mostly follow each other.
        if (last_ && last_->first.size() == file.album.size() + 1 + folder.size() &&
            last_->first.compare(0, file.album.size(), file.album) == 0 && last_->first[file.album.size()] == '\n' &&
            last_->first.compare(file.album.size() + 1, std::string::npos, folder) == 0) {
            made = last_->second >= firstNew_;
            return last_->second;
        }
        std::string key = Key(file.album, folder);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            insert_.Text(1, volume_).Text(2, file.album).Text(3, folder).TextOrNull(4, file.coverPath).Run();
            it = cache_.emplace(std::move(key), sqlite3_last_insert_rowid(db_)).first;
            madeNow = true;
        }
        last_ = &*it;
        made = it->second >= firstNew_;
        return it->second;
    }

private:
    static std::string Key(std::string_view album, std::string_view folder) {
        std::string key(album);
        key += '\n';
        key += folder;
        return key;
    }
    static std::string_view FolderOf(std::string_view path) {
        const size_t slash = path.find_last_of('/');
        return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }

    sqlite3* db_;
    std::string volume_;
    Statement insert_;
    std::unordered_map<std::string, int64_t> cache_;  // node-based: `last_` stays valid
    const std::pair<const std::string, int64_t>* last_ = nullptr;
    int64_t firstNew_ = 1;
};

}  // namespace

MediaIndex::MediaIndex() = default;

MediaIndex::~MediaIndex() { Close(); }

void MediaIndex::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool MediaIndex::Open(const std::string& path, int flags, int busyMs, std::string& error) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return false;
    }
    // Another connection's write transaction (a scan, or another program) is waited for, not
    // taken for a damaged file.
    sqlite3_busy_timeout(db_, busyMs);
    return true;
}

namespace {

// What SQLite said of a file that is no database of ours; anything else (a full disk, a
// lock held too long, no permission) is a failure to write a good index, which is kept.
bool NotADatabase(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// The layout the file says it has: 0 for a new (or empty) file.
int64_t Layout(sqlite3* db) {
    Statement version(db, "PRAGMA user_version");
    return version.Step() ? version.ColumnInt(0) : 0;
}

}  // namespace

MediaIndex::Made MediaIndex::CreateTables(std::string& error) {
    int code = SQLITE_OK;  // of the statement that failed, before a rollback replaces it
    try {
        // WAL with NORMAL sync survives a crash of the app; a power cut may lose the last
        // scan, which the next scan redoes.
        Exec(db_, "PRAGMA synchronous = NORMAL");
        // A first scan writes a few megabytes in one transaction; with SQLite's 2 MB page cache
        // it spills pages into the log mid-way and reads them back. The cache grows only as used.
        Exec(db_, "PRAGMA cache_size = -65536");
        const int64_t found = Layout(db_);
        if (found == SCHEMA_VERSION) return Made::Ready;  // nothing to write: a full disk is no matter
        if (found != 0) {
            error = "the index has layout " + std::to_string(found);
            return Made::NotOurs;
        }
        // A new file only (a file's page size is fixed once it is in WAL mode): the log writes,
        // and the checkpoint copies, a page at a time, so a first scan's few megabytes take a
        // quarter of the calls in 16 KB pages.
        Exec(db_, "PRAGMA page_size = 16384");
        Exec(db_, "PRAGMA journal_mode = WAL");
        // Under the write lock, waited for: two scans making one file make its tables once.
        Exec(db_, "BEGIN IMMEDIATE");
        try {
            Exec(db_, SCHEMA);
            Exec(db_, ("PRAGMA user_version = " + std::to_string(SCHEMA_VERSION)).c_str());
            Exec(db_, "COMMIT");
        } catch (...) {
            code = sqlite3_errcode(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return Made::Ready;
    } catch (const std::exception& e) {
        error = e.what();
        if (code == SQLITE_OK) code = sqlite3_errcode(db_);
        return NotADatabase(code) ? Made::NotOurs : Made::Failed;
    }
}

bool MediaIndex::OpenForWriting(const std::string& path, std::string& error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (!Open(path, flags, WRITE_WAIT_MS, error)) return false;
    const Made made = CreateTables(error);
    if (made == Made::Ready) return true;
    Close();
    if (made == Made::Failed) return false;
    // Not a database of ours: keep its bytes beside it and start a new one.
    Log::Write("Media index " + path + " cannot be used (" + error + "); starting a new one");
    std::error_code ec;
    std::filesystem::rename(path, path + ".broken", ec);
    if (ec) {
        error = "cannot set the unusable index aside: " + ec.message();
        return false;
    }
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    error.clear();
    if (Open(path, flags, WRITE_WAIT_MS, error) && CreateTables(error) == Made::Ready) return true;
    Close();
    return false;
}

MediaIndex::Found MediaIndex::OpenToRead(const std::string& path, std::string& error) {
    if (!std::filesystem::exists(path)) {
        error = "no media index yet at " + path;
        return Found::Missing;
    }
    if (!Open(path, SQLITE_OPEN_READONLY, READ_WAIT_MS, error)) return Found::Failed;
    try {
        const int64_t layout = Layout(db_);
        if (layout == SCHEMA_VERSION) return Found::Ready;
        error = layout == 0 ? "the media index is empty: nothing was scanned into it yet"
                            : "the media index has layout " + std::to_string(layout) + "; a scan makes it anew";
        Close();
        return layout == 0 ? Found::Empty : Found::Failed;
    } catch (const std::exception& e) {
        error = e.what();
        Close();
        return Found::Failed;
    }
}

bool MediaIndex::OpenForReading(const std::string& path, std::string& error) {
    return OpenToRead(path, error) == Found::Ready;
}

std::unordered_map<std::string, MediaIndex::Known> MediaIndex::KnownFiles(const std::string& volume) {
    std::unordered_map<std::string, Known> known;
    Statement rows(db_, "SELECT _data, size, mtime FROM audio WHERE volume = ?");
    rows.Text(1, volume);
    while (rows.Step()) known[rows.ColumnText(0)] = Known{rows.ColumnInt(1), rows.ColumnInt(2), 0, false};
    Statement bad(db_, "SELECT _data, size, mtime, ctime FROM unreadable WHERE volume = ?");
    bad.Text(1, volume);
    while (bad.Step()) known[bad.ColumnText(0)] = Known{bad.ColumnInt(1), bad.ColumnInt(2), bad.ColumnInt(3), true};
    return known;
}

// New files are inserted this many to a statement: one statement's own start and end cost as
// much as a row, so a first scan of thousands of files goes nearly twice as fast.
constexpr int ROWS_AT_ONCE = 16;

std::string InsertRows(int rows) {
    std::string sql =
        "INSERT INTO audio (volume, _data, size, mtime, title, artist, album, album_id, duration, is_music, art) "
        "VALUES ";
    for (int i = 0; i < rows; ++i)
        sql += i ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

struct MediaIndex::Transaction::Statements {
    Statements(sqlite3* db, const std::string& volume)
        : volume(volume),
          albums(db, volume),
          upsert(
              db,
              "INSERT INTO audio (volume, _data, size, mtime, title, artist, album, album_id, duration, is_music, art) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (_data) DO UPDATE SET volume = excluded.volume, "
              "size = excluded.size, mtime = excluded.mtime, title = excluded.title, artist = excluded.artist, "
              "album = excluded.album, album_id = excluded.album_id, duration = excluded.duration, "
              "is_music = excluded.is_music, art = excluded.art"),
          add(db, InsertRows(1).c_str()),
          addMany(db, InsertRows(ROWS_AT_ONCE).c_str()),
          setArt(db, "UPDATE albums SET album_art = ? WHERE _id = ?"),
          refreshArt(db,
                     "UPDATE albums SET album_art = (SELECT art FROM audio WHERE album_id = ?1 AND art IS NOT NULL "
                     "ORDER BY _data LIMIT 1) WHERE _id = ?1"),
          forgetFailure(db, "DELETE FROM unreadable WHERE _data = ?"),
          forgetFile(db, "DELETE FROM audio WHERE _data = ?"),
          remember(db, "INSERT OR REPLACE INTO unreadable (_data, volume, size, mtime, ctime) VALUES (?, ?, ?, ?, ?)") {
    }
    // Binds a file's values to the insert or the upsert of the audio table (both take them
    // alike), as the `row`-th row of the statement.
    void Bind(Statement& q, const File& f, int64_t albumId, int row = 0) {
        const int at = row * 11;
        q.Text(at + 1, volume).Text(at + 2, f.path).Int(at + 3, f.size).Int(at + 4, f.mtimeNs);
        q.TextOrNull(at + 5, f.title).TextOrNull(at + 6, f.artist).TextOrNull(at + 7, f.album);
        q.Int(at + 8, albumId)
            .Int(at + 9, f.durationMs)
            .Int(at + 10, f.isMusic ? 1 : 0)
            .TextOrNull(at + 11, f.coverPath);
    }

    std::string volume;
    AlbumIds albums;
    Statement upsert, add, addMany, setArt, refreshArt, forgetFailure, forgetFile, remember;
    // New files not inserted yet, kept by value: the caller's may be gone by then.
    std::vector<std::pair<File, int64_t>> waiting;
};

MediaIndex::Transaction::Transaction(MediaIndex& index, const std::string& volume) : db_(index.db_) {
    if (!db_) throw std::runtime_error("the media index is not open");
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (sqlite3_errcode(db_) == SQLITE_BUSY) {
            throw std::runtime_error("another program has held its write lock for over " +
                                     std::to_string(WRITE_WAIT_MS / 1000) + " s");
        }
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    try {
        statements_ = std::make_unique<Statements>(db_, volume);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

MediaIndex::Transaction::~Transaction() {
    statements_.reset();
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Where an album's cover may have changed with this file: an album made in this transaction
// has only files of it, so its cover is worked out here; an older one is asked again at commit.
void MediaIndex::Transaction::NoteAlbum(const File& f, int64_t albumId, bool made, bool madeNow) {
    if (!made) {
        grownAlbums_.insert(albumId);
        return;
    }
    if (f.coverPath.empty()) return;
    NewAlbum& album = newAlbums_[albumId];
    if (album.coverFrom.empty() || f.path < album.coverFrom) {
        album.coverFrom = f.path;
        album.cover = f.coverPath;
        // The album made with this file took its cover then (the first file of an album by
        // path, when files come in path order as a scan's do).
        album.stored = madeNow;
    }
}

void MediaIndex::Transaction::Upsert(const File& f) {
    Flush();
    WriteUpsert(f);
}

void MediaIndex::Transaction::WriteUpsert(const File& f) {
    // It may replace a row, which may leave an album without files or without its cover.
    reshaped_ = true;
    bool made = false, madeNow = false;
    const int64_t albumId = statements_->albums.For(f, made, madeNow);
    statements_->Bind(statements_->upsert, f, albumId);
    statements_->upsert.Run();
}

void MediaIndex::Transaction::Add(File f) {
    bool made = false, madeNow = false;
    const int64_t albumId = statements_->albums.For(f, made, madeNow);
    NoteAlbum(f, albumId, made, madeNow);
    statements_->waiting.emplace_back(std::move(f), albumId);
    if (statements_->waiting.size() == ROWS_AT_ONCE) Flush();
}

// Inserts the waiting new files in the order they came, so they are numbered as one by one.
void MediaIndex::Transaction::Flush() {
    auto& waiting = statements_->waiting;
    if (waiting.empty()) return;
    if (waiting.size() == ROWS_AT_ONCE) {
        Statement& q = statements_->addMany;
        for (int row = 0; row < ROWS_AT_ONCE; ++row) statements_->Bind(q, waiting[row].first, waiting[row].second, row);
        const int rc = sqlite3_step(q.Raw());
        q.Reset();
        if (rc != SQLITE_DONE && rc != SQLITE_CONSTRAINT) throw std::runtime_error(sqlite3_errmsg(db_));
        if (rc == SQLITE_DONE) {
            waiting.clear();
            return;
        }
        // A path among them has a row after all: the statement left nothing, go one by one.
    }
    for (const auto& [file, albumId] : waiting) {
        Statement& q = statements_->add;
        statements_->Bind(q, file, albumId);
        const int rc = sqlite3_step(q.Raw());
        q.Reset();
        // The path has a row after all (the index changed since the caller looked): replace it.
        if (rc == SQLITE_CONSTRAINT) {
            WriteUpsert(file);
        } else if (rc != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    waiting.clear();
}

void MediaIndex::Transaction::Fail(const Failure& f) {
    Flush();
    statements_->forgetFile.Text(1, f.path).Run();
    if (sqlite3_changes(db_) > 0) reshaped_ = true;
    statements_->remember.Text(1, f.path)
        .Text(2, statements_->volume)
        .Int(3, f.size)
        .Int(4, f.mtimeNs)
        .Int(5, f.ctimeNs)
        .Run();
}

void MediaIndex::Transaction::Forget(const std::string& path) {
    Flush();
    statements_->forgetFile.Text(1, path).Run();
    if (sqlite3_changes(db_) > 0) reshaped_ = true;
    statements_->forgetFailure.Text(1, path).Run();
}

void MediaIndex::Transaction::Mended(const std::string& path) { statements_->forgetFailure.Text(1, path).Run(); }

void MediaIndex::Transaction::Commit() {
    Flush();
    if (reshaped_) {
        statements_.reset();
        // An album keeps the cover of its first file (by path) that has one, and goes with its
        // last file.
        Exec(db_, "DELETE FROM albums WHERE _id NOT IN (SELECT album_id FROM audio)");
        Exec(db_,
             "UPDATE albums SET album_art = (SELECT art FROM audio WHERE audio.album_id = albums._id "
             "AND art IS NOT NULL ORDER BY _data LIMIT 1)");
    } else {
        // Files were only added: no album lost one, so only the albums that gained files can
        // have a new cover, and a first scan asks the index nothing.
        for (const int64_t id : grownAlbums_) statements_->refreshArt.Int(1, id).Run();
        for (const auto& [id, album] : newAlbums_) {
            if (!album.stored) statements_->setArt.Text(1, album.cover).Int(2, id).Run();
        }
        statements_.reset();
    }
    Exec(db_, "COMMIT");
    done_ = true;
    storage::Persistence::Saved();
}

Cursor MediaIndex::Select(const std::string& table, const std::vector<std::string>& columns, const std::string& volume,
                          const std::string& selection, const std::vector<std::string>& args,
                          const std::string& orderBy) {
    if (!db_) throw std::runtime_error("the media index is not open");
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += " FROM " + table + " WHERE ";
    if (!selection.empty()) sql += "(" + selection + ") AND ";
    sql += "volume = :volume";
    if (!orderBy.empty()) sql += " ORDER BY " + orderBy;
    Statement query(db_, sql.c_str());
    const int volumeIndex = query.ParameterIndex(":volume");
    if (sqlite3_bind_parameter_count(query.Raw()) != static_cast<int>(args.size()) + 1 ||
        volumeIndex != static_cast<int>(args.size()) + 1) {
        throw std::runtime_error("the selection has " + std::to_string(sqlite3_bind_parameter_count(query.Raw()) - 1) +
                                 " parameters but " + std::to_string(args.size()) + " arguments were given");
    }
    for (size_t i = 0; i < args.size(); ++i) query.Text(static_cast<int>(i) + 1, args[i]);
    query.Text(volumeIndex, volume);
    std::vector<Cursor::Row> rows;
    while (query.Step()) {
        Cursor::Row row(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) row[c] = query.ColumnOptional(static_cast<int>(c));
        rows.push_back(std::move(row));
    }
    return Cursor(columns, std::move(rows));
}

}  // namespace platform::media
