// FileSystem: atomic replacement (including failures halfway), whole-file reads, listing, names.
// Real files in a temporary folder; a full disk is imitated with a file size limit, which
// also works for root, where folder permissions do not.
#include "platform/storage/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/FileSizeLimit.h"
#include "platform/storage/TempFolder.h"

using platform::storage::FileSystem;

namespace {

// Drops the random temporary folder from each path, so expectations can name files alone. Order
// and duplicates stay as the listing gave them, so a test expecting several names has to sort
// first.
std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(FileSystem::FileName(p));
    return names;
}

}  // namespace

TEST(FileSystemTest, WriteTextAtomicCreatesAndReplacesExactBytesWithoutLeftovers) {
    TempFolder dir;
    const std::string path = dir.Path() + "record.json";
    // The length is given because construction from a plain char pointer would stop at the NUL and
    // keep just "a". The six bytes are a, NUL, b, CR, LF and 0xff, so text conversion or C-string
    // handling on the way to disk would show.
    const std::string binary("a\0b\r\n\xff", 6);

    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, "old"));
    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, binary));
    EXPECT_EQ(TempFolder::Read(path), binary);
    // Empty text is a valid replacement: the file must end up with no bytes yet still exist, which
    // the listing below confirms.
    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, ""));
    EXPECT_EQ(TempFolder::Read(path), "");
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"record.json"});
}

TEST(FileSystemTest, WriteTextAtomicKeepsThePermissionsOfTheReplacedFile) {
    TempFolder dir;
    const std::string path = dir.Write("record.json", "old");
    // Under the usual umask of 022 a newly created file gets 0644, so 0640 afterwards shows that
    // the mode was carried over from the old file.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(FileSystem::WriteTextAtomic(path, "new"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

// A write that fails halfway, as on a full disk, must leave the old text and no temporary file.
TEST(FileSystemTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    const std::string path = dir.Write("record.json", "old content");
    std::string error;
    // Starts as true so that the check below can pass only if the call itself returned false. It
    // is declared outside the block because it is read after the limit has ended.
    bool written = true;
    {
        // The text is 65536 bytes against a limit of 4096, so writing can begin but cannot finish.
        // The block ends the limit before the checks, since it applies to every file the process
        // writes, including a test report.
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
    // Creates taken.json as a folder too, with inner inside it, so that the check after the loop
    // can tell whether the failed write disturbed what stood there.
    std::filesystem::create_directories(occupied + "/inner");
    const std::string plainFile = dir.Write("plain", "x");
    const std::vector<std::string> targets = {
        occupied,                            // a folder stands where the file should go
        dir.Path() + "missing/record.json",  // the folder does not exist
        plainFile + "/record.json",          // the "folder" is a regular file
    };
    for (const std::string& target : targets) {
        std::string error;
        EXPECT_FALSE(FileSystem::WriteTextAtomic(target, "new", &error)) << target;
        EXPECT_FALSE(error.empty()) << target;
    }
    EXPECT_TRUE(FileSystem::IsDirectory(occupied + "/inner"));
    EXPECT_EQ(TempFolder::Read(plainFile), "x");
    // The listing leaves out folders, so taken.json is not expected here; a temporary left behind
    // by one of the failed writes would appear beside "plain".
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"plain"});
}

TEST(FileSystemTest, ReadTextTakesWholeRegularFilesOnly) {
    TempFolder dir;
    const std::string big(100'000, 'q');
    // Old text in the output shows that a read replaces it rather than appending to it.
    std::string out = "stale";
    ASSERT_TRUE(FileSystem::ReadText(dir.Write("big", big), out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(FileSystem::ReadText(dir.Write("empty", ""), out));
    EXPECT_EQ(out, "");

    for (const std::string& bad : {dir.Path() + "missing", dir.Path()}) {
        // Set again on each round because the read of the empty file, or the round before, left it
        // empty; otherwise the check that failure clears the output would prove nothing.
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
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir.Path() + "fifo").c_str(), 0644), 0);
    // A link reaches a real device without the privileges needed to create a device node.
    ASSERT_EQ(symlink("/dev/null", (dir.Path() + "device").c_str()), 0);
    ASSERT_EQ(symlink("fifo", (dir.Path() + "link-to-fifo").c_str()), 0);
    // Links are judged by what they lead to, hence the same reason for both FIFO names. The empty
    // name leaves dir.Path() itself, which is the folder case and the one with a different errno.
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
        // Cleared so that a value left by the previous case cannot satisfy the check.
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
    // One level down, so a listing that descended into subfolders would return deep.json as well.
    dir.Write("sub/deep.json", "");
    // A folder with a file-like name: the entry's type decides, not its extension.
    std::filesystem::create_directory(dir.Path() + "folder.json");
    EXPECT_EQ(Names(FileSystem::ListFiles(dir.Path())), std::vector<std::string>{"a.json"});
    // A path that is a regular file, or that does not exist, gives an empty list.
    EXPECT_EQ(FileSystem::ListFiles(dir.Path() + "a.json").size(), 0u);
    EXPECT_EQ(FileSystem::ListFiles(dir.Path() + "missing").size(), 0u);
}

// The listing takes each entry's type from the folder itself; links are followed to what they
// name, and the paths are whole with or without the folder's trailing '/'.
TEST(FileSystemTest, ListFilesFollowsLinksToRegularFilesOnly) {
    TempFolder dir;
    dir.Write("plain.json", "");
    std::filesystem::create_directory(dir.Path() + "folder");
    ASSERT_EQ(mkfifo((dir.Path() + "fifo").c_str(), 0644), 0);
    // Of the four links only to-plain.json leads to a regular file; to-missing dangles. An
    // accepted link is listed under its own name, not its target's.
    for (const char* target : {"plain.json", "folder", "fifo", "missing"}) {
        ASSERT_EQ(symlink(target, (dir.Path() + "to-" + target).c_str()), 0);
    }
    std::vector<std::string> names = Names(FileSystem::ListFiles(dir.Path()));
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plain.json", "to-plain.json"}));
    std::string withoutSlash = dir.Path();
    withoutSlash.pop_back();
    // Calling rfind with position 0 tests for a prefix. The prefix includes the '/', so joining
    // folder and name without a separator would fail here.
    for (const std::string& path : FileSystem::ListFiles(withoutSlash)) {
        EXPECT_EQ(path.rfind(dir.Path(), 0), 0u) << path;
    }
}

// A listed name is opened without a look first: a file larger than one read comes whole, and a
// FIFO put at the name since the listing is still refused, without waiting for a writer.
TEST(FileSystemTest, ReadListedFileReadsWholeFilesAndRefusesWhatIsNoLongerOne) {
    TempFolder dir;
    std::string big(2'500'001, 'q');
    // One differing byte makes misplaced or repeated blocks visible; in a run of equal bytes only
    // a wrong length would show.
    big[1'048'576] = 'x';
    std::string out;
    ASSERT_TRUE(FileSystem::ReadListedFile(dir.Write("big", big), out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(FileSystem::ReadListedFile(dir.Write("small", "{}"), out));
    EXPECT_EQ(out, "{}");
    ASSERT_TRUE(FileSystem::ReadListedFile(dir.Write("empty", ""), out));
    EXPECT_EQ(out, "");
    // The file holds two bytes and the limit is one. With no error string passed, errno still
    // carries the reason.
    EXPECT_FALSE(FileSystem::ReadListedFile(dir.Path() + "small", out, nullptr, 1));
    EXPECT_EQ(errno, EFBIG);
    ASSERT_EQ(mkfifo((dir.Path() + "fifo").c_str(), 0644), 0);
    std::string error;
    out = "stale";
    EXPECT_FALSE(FileSystem::ReadListedFile(dir.Path() + "fifo", out, &error));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(error, "a FIFO, not a regular file");
    EXPECT_EQ(out, "");
    EXPECT_FALSE(FileSystem::ReadListedFile(dir.Path() + "gone", out, &error));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystemTest, CreateDirectoriesAndRemove) {
    TempFolder dir;
    const std::string nested = dir.Path() + "a/b/c/";
    EXPECT_TRUE(FileSystem::CreateDirectories(nested));
    EXPECT_TRUE(FileSystem::CreateDirectories(nested));  // already there is fine
    EXPECT_TRUE(FileSystem::IsDirectory(nested));
    // A regular file stands where a parent folder is needed, so nothing can be created below it.
    EXPECT_FALSE(FileSystem::CreateDirectories(dir.Write("file", "") + "/sub"));

    const std::string file = dir.Write("gone", "");
    EXPECT_TRUE(FileSystem::Remove(file));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_FALSE(FileSystem::Remove(file));
    // The innermost folder is empty, so the C library's remove() would have deleted it; the next
    // check shows that it stays.
    EXPECT_FALSE(FileSystem::Remove(nested));  // folders are not files
    EXPECT_TRUE(FileSystem::Exists(nested));
}

TEST(FileSystemTest, FileNameAndExtension) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    };
    // The name is what follows the last '/', and the extension starts at the last dot within that
    // name, with its case kept. So "/a/Intro.mp3.json" gives ".json", while the dot in
    // "/a.d/noext" belongs to the folder and does not count.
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
    // The limit is inclusive: 1000 bytes pass at 1000 and are refused at 999. This read also fills
    // the output, so the later emptiness check shows that refusal clears it.
    EXPECT_TRUE(FileSystem::ReadText(path, out, &error, 1000));
    EXPECT_EQ(out.size(), 1000u);
    errno = 0;
    EXPECT_FALSE(FileSystem::ReadText(path, out, &error, 999));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("larger than 999 bytes"), std::string::npos) << error;
    // A missing file keeps its own errno, so callers can tell it from one that is too large.
    EXPECT_FALSE(FileSystem::ReadText(dir.Path() + "missing", out, &error));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystemTest, MoveToFreeNameNeverReplacesAFile) {
    TempFolder dir;
    const std::string from = dir.Write("a", "moved");
    const std::string taken = dir.Write("b", "stays");
    std::string error;
    // A plain POSIX rename would silently replace the file at the taken name. Here the move must
    // fail and leave both files with their text.
    EXPECT_FALSE(FileSystem::MoveToFreeName(from, taken, &error));
    EXPECT_EQ(TempFolder::Read(taken), "stays");
    EXPECT_EQ(TempFolder::Read(from), "moved");
    EXPECT_TRUE(FileSystem::MoveToFreeName(from, dir.Path() + "c", &error)) << error;
    EXPECT_EQ(TempFolder::Read(dir.Path() + "c"), "moved");
    // The old name must be gone, which tells a move from a copy.
    EXPECT_FALSE(FileSystem::Exists(from));
}
