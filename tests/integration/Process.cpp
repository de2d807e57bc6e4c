/*
 * Runs the game binary as a child process in two ways. The captured run builds the environment,
 * opens two pipes, forks, reads both streams to their end and only then collects the exit code.
 * The other run returns right after the fork with the pid, and the caller collects the exit
 * through Wait. Both turn the wait status into a number by the same rule.
 */
#include "integration/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace spectrail::testing {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads both pipes in turn as poll reports them: a child blocked on a full error pipe would never
// finish if the parent waited on output alone. Closes both descriptors as they end.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A writer that has closed with nothing left may give POLLHUP without POLLIN; the read
            // then returns 0, which ends that stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished stream no longer wakes the
                // loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& env) {
    std::vector<std::string> envs = env;
    for (char** e = environ; *e; ++e) {
        const std::string inherited(*e);
        // The name keeps its '=' so that only a whole name matches: a given "HOME=/x" drops the
        // inherited "HOME=/root" but leaves "HOMEDIR=/y".
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env) replaced = replaced || mine.rfind(name, 0) == 0;
        if (!replaced) envs.push_back(inherited);
    }
    return envs;
}

std::vector<std::string> ProcessResult::OutLines() const { return SplitLines(out); }
std::vector<std::string> ProcessResult::ErrLines() const { return SplitLines(err); }

ProcessResult RunSpectrail(const std::vector<std::string>& args) { return RunSpectrail(args, {}); }

ProcessResult RunSpectrail(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    ProcessResult result;
    // The environment is made before the fork: the child only swaps itself for the game.
    std::vector<std::string> envs = EnvironmentWith(env);
    std::vector<char*> envp;
    // These pointers reach into the strings of envs, which must stay unchanged until execve.
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        std::vector<char*> argv;
        std::string exe = SPECTRAIL_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execve(exe.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; _exit leaves the test process's exit handlers and copied
        // stream buffers alone.
        _exit(127);
    }
    // The parent's write ends must go before Drain, or the pipes would never report their end.
    close(outPipe[1]);
    close(errPipe[1]);
    Drain(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code of 3 stays 3, while a child ended by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunningSpectrail StartSpectrail(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    RunningSpectrail running;
    running.pid = fork();
    if (running.pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<std::string> copies = env;
        // putenv keeps the pointer itself, so copies must live until execv.
        for (auto& e : copies) putenv(e.data());
        std::vector<std::string> words = args;
        std::string exe = SPECTRAIL_EXE;
        std::vector<char*> argv{exe.data()};
        for (auto& a : words) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return running;
}

int RunningSpectrail::Wait() {
    int status = 0;
    // waitpid would take -1 as any child, so a pid from a failed fork is turned away first.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Fixture(const std::string& relative) {
    return std::string(SPECTRAIL_SOURCE_DIR) + "/tests/fixtures/" + relative;
}

std::string RealSong(const std::string& name) {
    const std::string path = "/usr/share/games/asc/music/" + name;
    return std::filesystem::exists(path) ? path : std::string();
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace spectrail::testing
