// The data folder as a careless or hostile disk leaves it, against the real binary: two songs of
// one file name, FIFOs, devices and links where the game's files belong, a read-only folder and
// a settings file far too large. Every run has a time limit, so that a run waiting on a FIFO
// fails its test instead of hanging the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/Process.h"
#include "integration/VirtualDisplay.h"  // Child, Spawn, Read
#include "platform/storage/TempFolder.h"

using namespace spectrail::testing;
namespace fs = std::filesystem;

namespace {

const std::string kClicks = Fixture("game/clicks_0.5s.mp3");
const std::string kRecordName = "clicks_0.5s.mp3.json";

struct TimedRun {
    int exitCode = -1;  // -1: still running at the limit
    std::string out;
    std::string err;
    std::vector<std::string> ErrLines() const { return ProcessResult{exitCode, out, err}.ErrLines(); }
    int ErrLinesWith(const std::string& part) const {
        int n = 0;
        for (const auto& line : ErrLines()) n += line.find(part) != std::string::npos;
        return n;
    }
    nlohmann::json Result() const {
        const std::vector<std::string> lines = ProcessResult{exitCode, out, err}.OutLines();
        return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines.back(), nullptr, false);
    }
};

// Runs the binary for at most `seconds`. A run still going then is a failure of the test; it is
// sent SIGTERM, as a player's shell would, and that must end it within 5 s as well (a run stuck
// in the open of a FIFO once lived on for minutes after it).
TimedRun RunWithin(const std::vector<std::string>& args, double seconds, const std::vector<std::string>& env = {}) {
    const TempFolder logs;
    std::vector<std::string> argv = {SPECTRAIL_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child = Spawn(argv, env, logs.Path() + "out", logs.Path() + "err");
    TimedRun run;
    run.exitCode = child.WaitUpTo(seconds);
    if (run.exitCode == -1) {
        ADD_FAILURE() << "still running after " << seconds << " s";
        kill(child.pid, SIGTERM);
        if (child.WaitUpTo(5.0) == -1) ADD_FAILURE() << "still running 5 s after SIGTERM";
        child.Stop();
    }
    run.out = Read(logs.Path() + "out");
    run.err = Read(logs.Path() + "err");
    return run;
}

std::vector<std::string> Simulate(const std::string& song, const std::string& data, const std::string& autoplay) {
    return {"simulate", song, "--data", data, "--json", "--autoplay", autoplay};
}

nlohmann::json RecordIn(const std::string& file) {
    return nlohmann::json::parse(TempFolder::Read(file), nullptr, false);
}

}  // namespace

// The reported loss: the second song's save replaced the first one's best score.
TEST(DataFolderHazardsTest, SongsOfOneFileNameInTwoFoldersKeepTheirOwnBestScores) {
    TempFolder music;
    const std::string first = music.Path() + "a/clicks_0.5s.mp3";
    const std::string second = music.Path() + "b/clicks_0.5s.mp3";
    fs::create_directories(music.Path() + "a");
    fs::create_directories(music.Path() + "b");
    fs::copy_file(kClicks, first);
    fs::copy_file(kClicks, second);
    TempFolder data;

    const TimedRun best = RunWithin(Simulate(first, data.Path(), "perfect"), 120);
    ASSERT_EQ(best.exitCode, 0) << best.err;
    const int bestScore = best.Result()["score"].get<int>();
    ASSERT_GT(bestScore, 0);
    const TimedRun other = RunWithin(Simulate(second, data.Path(), "idle"), 120);
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_TRUE(other.Result()["saved"].get<bool>());

    // The first song's record keeps its name and its bytes' form; the second has one of its own.
    const std::string home = data.Path() + "Songs/" + kRecordName;
    const nlohmann::json homeRecord = RecordIn(home);
    ASSERT_FALSE(homeRecord.is_discarded()) << TempFolder::Read(home);
    EXPECT_EQ(homeRecord["song_path"], first);
    EXPECT_EQ(homeRecord["song_score"], bestScore);
    std::vector<std::string> keys;
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(TempFolder::Read(home));
    for (const auto& item : ordered.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"song_path", "favorite", "song_score", "song_percent", "song_length",
                                              "song_added", "song_lastplayed", "cover"}));
    // Beside the records, each song's bests per difficulty follow its own record's name.
    std::vector<std::string> records;
    std::vector<std::string> bests;
    for (const auto& entry : fs::directory_iterator(data.Path() + "Songs")) {
        (entry.path().extension() == ".json" ? records : bests).push_back(entry.path().string());
    }
    ASSERT_EQ(records.size(), 2u);
    const std::string secondFile = records[0] == home ? records[1] : records[0];
    EXPECT_EQ(RecordIn(secondFile)["song_path"], second);
    const auto bestsOf = [](const std::string& record) {
        return record.substr(0, record.size() - std::string(".json").size()) + ".bests";
    };
    std::sort(bests.begin(), bests.end());
    std::vector<std::string> wanted{bestsOf(home), bestsOf(secondFile)};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(bests, wanted);

    EXPECT_EQ(RecordIn(secondFile)["song_score"], other.Result()["score"]);

    // Each song's next run finds its own record: the first one's idle run does not beat its best,
    // the second one's perfect run beats its own, and each lands in its own file.
    const TimedRun again = RunWithin(Simulate(first, data.Path(), "idle"), 120);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const TimedRun secondBest = RunWithin(Simulate(second, data.Path(), "perfect"), 120);
    ASSERT_EQ(secondBest.exitCode, 0) << secondBest.err;
    EXPECT_EQ(RecordIn(home)["song_score"], bestScore);
    EXPECT_EQ(RecordIn(secondFile)["song_score"], secondBest.Result()["score"]);
    EXPECT_EQ(std::distance(fs::directory_iterator(data.Path() + "Songs"), fs::directory_iterator()), 4)
        << "two records and their bests, no third file";
}

// Something that is not a file where the game reads one: refused in one line, at once.
TEST(DataFolderHazardsTest, FifosAndDevicesWhereFilesBelongAreRefusedWithoutWaiting) {
    const struct {
        const char* name;
        const char* at;  // inside the data folder
        bool fifo;       // else a link to a device
        int exitCode;
        const char* line;  // the one line that refuses it
    } cases[] = {
        {"a FIFO at the song's record", "Songs/clicks_0.5s.mp3.json", true, 3, "a FIFO, not a regular file"},
        {"the record linked to a device", "Songs/clicks_0.5s.mp3.json", false, 3, "a device, not a regular file"},
        {"a FIFO at settings.json", "settings.json", true, 0,
         "settings.json (a FIFO, not a regular file): using the defaults"},
        {"a FIFO at the log file", "log.txt", true, 0, "Cannot open the log file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        fs::create_directories(data.Path() + "Songs");
        const std::string at = data.Path() + c.at;
        ASSERT_EQ(c.fifo ? mkfifo(at.c_str(), 0644) : symlink("/dev/null", at.c_str()), 0);
        const TimedRun r = RunWithin(Simulate(kClicks, data.Path(), "idle"), 60);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.ErrLinesWith(c.line), 1) << r.err;
        EXPECT_EQ(r.ErrLinesWith("Is a directory"), 0) << r.err;
        EXPECT_EQ(r.Result()["saved"], c.exitCode == 0) << r.out;
        // It is still what it was: nothing was written through it or over it.
        struct stat st {};
        ASSERT_EQ(lstat(at.c_str(), &st), 0);
        EXPECT_TRUE(c.fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    }
}

// A link where the game writes is never written through: the lock's target would lose its
// text to the process id, the log's would get the log.
TEST(DataFolderHazardsTest, LinksAtTheLockAndTheLogAreNeverFollowed) {
    const struct {
        const char* name;
        const char* link;
        bool dangling;  // the link's target does not exist
        int exitCode;
    } cases[] = {
        {"the lock linked to a file", "lock", false, 1},
        {"the lock linked to nothing", "lock", true, 1},
        {"the log linked to a file", "log.txt", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        TempFolder elsewhere;
        const std::string target = elsewhere.Path() + "precious.txt";
        if (!c.dangling) elsewhere.Write("precious.txt", "the player's own text\n");
        ASSERT_EQ(symlink(target.c_str(), (data.Path() + c.link).c_str()), 0);
        const TimedRun r = RunWithin(Simulate(kClicks, data.Path(), "idle"), 60);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.dangling) {
            EXPECT_FALSE(fs::exists(target));
        } else {
            EXPECT_EQ(TempFolder::Read(target), "the player's own text\n");
        }
        if (std::string(c.link) == "lock") {
            EXPECT_EQ(r.ErrLines(), std::vector<std::string>{"Cannot lock the data folder " + data.Path() +
                                                             ": the lock file is a link, which is never followed"});
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_EQ(r.ErrLinesWith("Cannot open the log file"), 1) << r.err;
        }
        EXPECT_TRUE(fs::is_symlink(data.Path() + c.link));
    }
}

namespace {

// Runs the binary on a data folder it cannot write: as root (who writes through any mode) in a
// mount namespace of its own where the folder is a read-only bind mount, as anyone else with the
// folder's write permission taken away. Empty `skip` when it ran.
struct ReadOnlyRun {
    TimedRun run;
    std::string skip;
};

ReadOnlyRun RunOnReadOnlyFolder(const std::string& folder, const std::vector<std::string>& args) {
    ReadOnlyRun result;
    if (geteuid() != 0) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_directory()) chmod(entry.path().c_str(), 0555);
        }
        chmod(folder.c_str(), 0555);
        result.run = RunWithin(args, 120);
        chmod(folder.c_str(), 0755);
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
        }
        return result;
    }
    const TempFolder logs;
    const std::string out = logs.Path() + "out";
    const std::string err = logs.Path() + "err";
    const pid_t pid = fork();
    if (pid == 0) {
        // 125: this machine gives no mount namespace (a container without the right); the test skips.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            _exit(125);
        }
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<std::string> words = {SPECTRAIL_EXE};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(SPECTRAIL_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 125) {
        result.skip = "no read-only bind mount can be made here (no mount namespace for root)";
        return result;
    }
    result.run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.run.out = Read(out);
    result.run.err = Read(err);
    return result;
}

}  // namespace

// A data folder on a read-only disk still plays its songs; a better score that cannot be stored
// there exits 3, the code for exactly that, and the record on disk is as it was.
TEST(DataFolderHazardsTest, ReadOnlyDataFolderPlaysAndExitsThreeWhenTheBetterScoreCannotBeStored) {
    for (const bool withLock : {true, false}) {
        SCOPED_TRACE(withLock ? "a folder played in before" : "a folder copied without its lock");
        TempFolder data;
        const TimedRun first = RunWithin(Simulate(kClicks, data.Path(), "idle"), 60);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        if (!withLock) fs::remove(data.Path() + "lock");
        const std::string record = data.Path() + "Songs/" + kRecordName;
        const std::string before = TempFolder::Read(record);

        const ReadOnlyRun r = RunOnReadOnlyFolder(data.Path(), Simulate(kClicks, data.Path(), "perfect"));
        if (!r.skip.empty()) GTEST_SKIP() << r.skip;
        EXPECT_EQ(r.run.exitCode, 3) << r.run.err;
        EXPECT_EQ(r.run.ErrLinesWith("The data folder " + data.Path() + " cannot be written"), 1) << r.run.err;
        EXPECT_EQ(r.run.ErrLinesWith("Cannot lock"), 0) << r.run.err;
        const nlohmann::json result = r.run.Result();
        EXPECT_TRUE(result["newRecord"].get<bool>()) << r.run.out;  // the stored record was read
        EXPECT_FALSE(result["saved"].get<bool>()) << r.run.out;
        EXPECT_EQ(TempFolder::Read(record), before);
    }
}

// A settings file of 100 MB is not read into memory, and not lost either: it is moved aside.
TEST(DataFolderHazardsTest, HugeSettingsFileIsMovedAsideUnread) {
    TempFolder data;
    const std::string settings = data.Path() + "settings.json";
    data.Write("settings.json", "{\"musicVolume\": 0.5, \"pad\": \"");
    fs::resize_file(settings, 100u * 1024 * 1024);  // sparse: no disk is used for it
    struct stat before {};
    ASSERT_EQ(stat(settings.c_str(), &before), 0);

    const TimedRun r = RunWithin(Simulate(kClicks, data.Path(), "idle"), 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.ErrLinesWith("The settings file " + settings + " is larger than 65536 bytes: using the defaults, " +
                             "it is kept as " + settings + ".broken"),
              1)
        << r.err;
    struct stat aside {};
    ASSERT_EQ(stat((settings + ".broken").c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino);  // moved, not copied
    EXPECT_EQ(aside.st_size, before.st_size);
}
