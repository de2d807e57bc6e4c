// FileSystem: atomic replacement (including failures halfway), whole-file reads, listing, names.
// Real files in a temporary folder; a full disk is imitated with a file size limit, which
// also works for root, where folder permissions do not.
#include "platform/storage/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/FileSizeLimit.h"
#include "platform/storage/TempFolder.h"

using platform::storage::FileSystem;

namespace {

std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(FileSystem::FileName(p));
    return names;
}

}  // namespace

TEST(FileSystemTest, WriteTextAtomicCreatesAndReplacesExactBytesWithoutLeftovers) {
    TempFolder dir;
    const std::string path = dir.Path() + "record.json";
    const std::string binary("a\0b\r\n\xff", 6);

    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, "old"));
    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, binary));
    EXPECT_EQ(TempFolder::Read(path), binary);
    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, ""));
    EXPECT_EQ(TempFolder::Read(path), "");
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"record.json"});
}

TEST(FileSystemTest, WriteTextAtomicKeepsThePermissionsOfTheReplacedFile) {
    TempFolder dir;
    const std::string path = dir.Write("record.json", "old");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, "new"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

// A write that fails halfway, as on a full disk, must leave the old text and no temporary file.
TEST(FileSystemTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    const std::string path = dir.Write("record.json", "old content");
    std::string error;
    bool written = true;
    {
        FileSizeLimit limit(4096);
        written = FileSystem::WriteTextAtomic(path, std::string(64 * 1024, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(TempFolder::Read(path), "old content");
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"record.json"});
}

TEST(FileSystemTest, WriteTextAtomicFailsWhereNoFileCanGo) {
    TempFolder dir;
    const std::string occupied = dir.Path() + "taken.json";
    std::filesystem::create_directories(occupied + "/inner");
    const std::string plainFile = dir.Write("plain", "x");
    const std::vector<std::string> targets = {
        occupied,                             // a folder stands where the file should go
        dir.Path() + "missing/record.json",   // the folder does not exist
        plainFile + "/record.json",           // the "folder" is a regular file
    };
    for (const std::string& target : targets) {
        std::string error;
        EXPECT_FALSE(FileSystem::WriteTextAtomic(target, "new", &error)) << target;
        EXPECT_FALSE(error.empty()) << target;
    }
    EXPECT_TRUE(FileSystem::IsDirectory(occupied + "/inner"));
    EXPECT_EQ(TempFolder::Read(plainFile), "x");
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"plain"});
}

TEST(FileSystemTest, ReadTextTakesWholeRegularFilesOnly) {
    TempFolder dir;
    const std::string big(100'000, 'q');
    std::string out = "stale";
    ASSERT_TRUE(FileSystem::ReadText(dir.Write("big", big), out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(FileSystem::ReadText(dir.Write("empty", ""), out));
    EXPECT_EQ(out, "");

    for (const std::string& bad : {dir.Path() + "missing", dir.Path()}) {
        out = "stale";
        std::string error;
        EXPECT_FALSE(FileSystem::ReadText(bad, out, &error)) << bad;
        EXPECT_EQ(out, "");
        EXPECT_FALSE(error.empty());
    }
}

// What is not a regular file is refused at once, never opened, with its kind in the reason.
TEST(FileSystemTest, ReadTextRefusesFifosDevicesAndFoldersWithoutWaiting) {
    TempFolder dir;
    ASSERT_EQ(mkfifo((dir.Path() + "fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", (dir.Path() + "device").c_str()), 0);
    ASSERT_EQ(symlink("fifo", (dir.Path() + "link-to-fifo").c_str()), 0);
    const struct {
        const char* name;
        const char* reason;
        int err;
    } cases[] = {
        {"fifo", "a FIFO, not a regular file", EINVAL},
        {"link-to-fifo", "a FIFO, not a regular file", EINVAL},
        {"device", "a device, not a regular file", EINVAL},
        {"", "a folder, not a regular file", EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "stale";
        std::string error;
        errno = 0;
        EXPECT_FALSE(FileSystem::ReadText(dir.Path() + c.name, out, &error));
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(out, "");
    }
}

TEST(FileSystemTest, ListFilesGivesRegularFilesDirectlyInTheFolder) {
    TempFolder dir;
    dir.Write("a.json", "");
    dir.Write("sub/deep.json", "");
    std::filesystem::create_directory(dir.Path() + "folder.json");
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"a.json"});
    EXPECT_EQ(FileSystem::ListFiles(dir.Path() + "a.json").size(), 0u);
    EXPECT_EQ(FileSystem::ListFiles(dir.Path() + "missing").size(), 0u);
}

TEST(FileSystemTest, CreateDirectoriesAndRemove) {
    TempFolder dir;
    const std::string nested = dir.Path() + "a/b/c/";
    EXPECT_TRUE(FileSystem::CreateDirectories(nested));
    EXPECT_TRUE(FileSystem::CreateDirectories(nested));  // already there is fine
    EXPECT_TRUE(FileSystem::IsDirectory(nested));
    EXPECT_FALSE(FileSystem::CreateDirectories(dir.Write("file", "") + "/sub"));

    const std::string file = dir.Write("gone", "");
    EXPECT_TRUE(FileSystem::Remove(file));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_FALSE(FileSystem::Remove(file));
    EXPECT_FALSE(FileSystem::Remove(nested));  // folders are not files
    EXPECT_TRUE(FileSystem::Exists(nested));
}

TEST(FileSystemTest, FileNameAndExtension) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"/storage/music/Intro.mp3", "Intro.mp3", ".mp3"},
        {"/a/Intro.mp3.json", "Intro.mp3.json", ".json"},
        {"x.JSON", "x.JSON", ".JSON"},
        {"/a/.json", ".json", ""},  // a dot file has no extension
        {"/a.d/noext", "noext", ""},
        {"/a/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileSystem::FileName(c.path), c.name) << c.path;
        EXPECT_EQ(FileSystem::Extension(c.path), c.extension) << c.path;
    }
}

TEST(FileSystemTest, ReadTextRefusesFilesPastTheLimitWithEfbig) {
    TempFolder dir;
    const std::string path = dir.Write("big.json", std::string(1000, 'x'));
    std::string out = "stale";
    std::string error;
    EXPECT_TRUE(FileSystem::ReadText(path, out, &error, 1000));
    EXPECT_EQ(out.size(), 1000u);
    errno = 0;
    EXPECT_FALSE(FileSystem::ReadText(path, out, &error, 999));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("larger than 999 bytes"), std::string::npos) << error;
    EXPECT_FALSE(FileSystem::ReadText(dir.Path() + "missing", out, &error));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystemTest, MoveToFreeNameNeverReplacesAFile) {
    TempFolder dir;
    const std::string from = dir.Write("a", "moved");
    const std::string taken = dir.Write("b", "stays");
    std::string error;
    EXPECT_FALSE(FileSystem::MoveToFreeName(from, taken, &error));
    EXPECT_EQ(TempFolder::Read(taken), "stays");
    EXPECT_EQ(TempFolder::Read(from), "moved");
    EXPECT_TRUE(FileSystem::MoveToFreeName(from, dir.Path() + "c", &error)) << error;
    EXPECT_EQ(TempFolder::Read(dir.Path() + "c"), "moved");
    EXPECT_FALSE(FileSystem::Exists(from));
}
