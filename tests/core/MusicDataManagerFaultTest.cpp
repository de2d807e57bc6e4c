// Saving a record while one file-system call fails, the way databases test their I/O: every
// call a save makes (reading the old record, the temporary's creation, mode, writes, fsync,
// close, the rename, the folder's fsync) fails once, on a first save and over an old record.
// Afterwards the folder holds the old record or the new one, byte for byte, and no temporary;
// the save's result says which. Real files; only the one failing call is made up.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileCalls.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempFolder.h"

using platform::Log;
using platform::storage::DataFolder;
using platform::storage::FileCalls;
using platform::storage::FileSystem;
using spectrail::MusicData;
using spectrail::MusicDataManager;

namespace {

enum class Call {
    OpenRecord,
    ReadRecord,
    MakeTemporary,
    ChangeMode,
    Write,
    SyncFile,
    CloseTemporary,
    Rename,
    OpenFolder,
    SyncFolder
};

// Passes every call through to the system, except the `occurrence`-th call of kind `failing`,
// which fails with `error` (a close still closes, as it does on Linux). With `shortWrites`,
// each write takes at most a few bytes, so a failing later write leaves a half-filled temporary.
class FailOnce : public FileCalls {
public:
    FailOnce(Call failing, int occurrence, int error, bool shortWrites)
        : failing_(failing), occurrence_(occurrence), error_(error), shortWrites_(shortWrites) {}

    int MakeTemporary(char* pattern) override {
        if (Fails(Call::MakeTemporary)) return -1;
        const int fd = FileCalls::MakeTemporary(pattern);
        temporaries_.insert(fd);
        return fd;
    }
    // Looking a record up and opening it are one step of the save: either may fail.
    int Stat(const char* path, struct stat* st) override {
        return Fails(Call::OpenRecord) ? -1 : FileCalls::Stat(path, st);
    }
    int Open(const char* path, int flags, mode_t mode) override {
        const bool folder = (flags & O_DIRECTORY) != 0;
        if (Fails(folder ? Call::OpenFolder : Call::OpenRecord)) return -1;
        const int fd = FileCalls::Open(path, flags, mode);
        if (folder) folders_.insert(fd);
        return fd;
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        return Fails(Call::ReadRecord) ? -1 : FileCalls::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (Fails(Call::Write)) return -1;
        return FileCalls::Write(fd, data, shortWrites_ ? std::min<size_t>(size, 7) : size);
    }
    int ChangeMode(int fd, mode_t mode) override {
        return Fails(Call::ChangeMode) ? -1 : FileCalls::ChangeMode(fd, mode);
    }
    int Sync(int fd) override {
        return Fails(folders_.count(fd) ? Call::SyncFolder : Call::SyncFile) ? -1 : FileCalls::Sync(fd);
    }
    int Close(int fd) override {
        const bool temporary = temporaries_.erase(fd) > 0;
        folders_.erase(fd);
        const int result = FileCalls::Close(fd);
        return temporary && Fails(Call::CloseTemporary) ? -1 : result;
    }
    int Rename(const char* from, const char* to) override {
        return Fails(Call::Rename) ? -1 : FileCalls::Rename(from, to);
    }

    bool Fired() const { return fired_; }

private:
    bool Fails(Call call) {
        if (call != failing_ || ++seen_ != occurrence_) return false;
        fired_ = true;
        errno = error_;
        return true;
    }

    Call failing_;
    int occurrence_;
    int error_;
    bool shortWrites_;
    int seen_ = 0;
    bool fired_ = false;
    std::set<int> temporaries_, folders_;
};

struct FaultCase {
    const char* name;
    Call call;
    int occurrence;
    int error;
    bool shortWrites;
    bool saved;  // the save goes through: the new record is in place (a folder fsync is only durability)
};

const FaultCase kCases[] = {
    {"OpenOfTheOldRecordFails", Call::OpenRecord, 1, EIO, false, false},
    {"ReadOfTheOldRecordFails", Call::ReadRecord, 1, EIO, false, false},
    {"TemporaryCannotBeCreated", Call::MakeTemporary, 1, ENOSPC, false, false},
    {"ModeCannotBeSet", Call::ChangeMode, 1, EPERM, false, false},
    {"WriteFindsTheDiskFull", Call::Write, 1, ENOSPC, false, false},
    {"WriteFailsHalfway", Call::Write, 4, ENOSPC, true, false},
    {"FlushFails", Call::SyncFile, 1, EIO, false, false},
    {"CloseFails", Call::CloseTemporary, 1, EIO, false, false},
    {"RenameFails", Call::Rename, 1, EIO, false, false},
    {"RenameFindsTheNameTooLong", Call::Rename, 1, ENAMETOOLONG, false, false},
    {"FolderCannotBeOpenedToFlush", Call::OpenFolder, 1, EMFILE, false, true},
    {"FolderFlushFails", Call::SyncFolder, 1, EIO, false, true},
};

class MusicDataManagerFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        DataFolder::Set(data.Path());
        song.song_path = music.Write("x.mp3", "ID3");
        song.song_score = 100;
        ASSERT_TRUE(FileSystem::CreateDirectories(MusicDataManager::SONGS_FOLDER()));
    }
    std::string Record() const { return MusicDataManager::SONGS_FOLDER() + "x.mp3.json"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& f : FileSystem::ListFiles(MusicDataManager::SONGS_FOLDER()))
            names.push_back(FileSystem::FileName(f));
        return names;
    }
    // Saves a better score with the case's failure injected; returns the save's result.
    bool SaveWithTheFault(FailOnce& faults) {
        MusicData better = song;
        better.song_score = 9800;
        better.cover = "/covers/" + std::string(40, 'c');  // long enough for several short writes
        newText = better.ToJson().value();
        Log::Clear();
        const FileCalls::Override injected(faults);
        return MusicDataManager::SaveSong(better, true);
    }

    TempFolder data;
    TempFolder music;
    MusicData song;
    std::string newText;
};

TEST_P(MusicDataManagerFaultTest, OverAnOldRecordLeavesTheOldOrTheNewOneAndNoTemporary) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    const std::string oldText = TempFolder::Read(Record());
    FailOnce faults(c.call, c.occurrence, c.error, c.shortWrites);

    const bool saved = SaveWithTheFault(faults);

    ASSERT_TRUE(faults.Fired()) << "the save never made that call";
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(Names(), std::vector<std::string>{"x.mp3.json"});
    EXPECT_EQ(TempFolder::Read(Record()), c.saved ? newText : oldText);
    EXPECT_EQ(Log::Count("x.mp3.json"), 1) << "one line names the record";
}

TEST_P(MusicDataManagerFaultTest, OnAFirstSaveLeavesNothingOrTheNewRecord) {
    const FaultCase& c = GetParam();
    if (c.call == Call::ReadRecord) GTEST_SKIP() << "no old record to read";
    FailOnce faults(c.call, c.occurrence, c.error, c.shortWrites);

    const bool saved = SaveWithTheFault(faults);

    ASSERT_TRUE(faults.Fired());
    EXPECT_EQ(saved, c.saved);
    if (c.saved) {
        EXPECT_EQ(Names(), std::vector<std::string>{"x.mp3.json"});
        EXPECT_EQ(TempFolder::Read(Record()), newText);
    } else {
        EXPECT_TRUE(Names().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCallOfASave, MusicDataManagerFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record that cannot be opened for lack of permission is unreadable, not a disk fault: it is
// kept aside byte for byte and the new record takes its name. (Root reads any mode, hence the seam.)
TEST(MusicDataManagerPermissionTest, RecordRefusedForPermissionIsKeptAsideAndReplaced) {
    TempFolder data, music;
    DataFolder::Set(data.Path());
    MusicData song;
    song.song_path = music.Write("x.mp3", "ID3");
    song.song_score = 100;
    ASSERT_TRUE(MusicDataManager::SaveSong(song, true));
    const std::string folder = MusicDataManager::SONGS_FOLDER();
    const std::string oldText = TempFolder::Read(folder + "x.mp3.json");
    song.song_score = 200;
    FailOnce refused(Call::OpenRecord, 1, EACCES, false);
    bool saved = false;
    {
        const FileCalls::Override injected(refused);
        saved = MusicDataManager::SaveSong(song, true);
    }
    ASSERT_TRUE(saved);
    std::vector<std::string> names;
    for (const auto& f : FileSystem::ListFiles(folder)) names.push_back(FileSystem::FileName(f));
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(TempFolder::Read(folder + names[0]), song.ToJson().value());
    EXPECT_EQ(names[1].rfind("x.mp3.json.unreadable-", 0), 0u);
    EXPECT_EQ(TempFolder::Read(folder + names[1]), oldText);
}

}  // namespace
