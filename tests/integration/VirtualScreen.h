// VirtualScreen: what the window tests need to drive the real game under a virtual X screen:
// a child process with extra environment and its output in files, an Xvfb of the test's own
// on a display number nobody uses, and xdotool's real input events sent to it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace spectrail::testing {

struct Child {
    pid_t pid = -1;
    int Wait() {
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Waits up to `seconds` for the child to end; -1 (still running) when it has not.
    int WaitFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid > 0 && std::chrono::steady_clock::now() < until) {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool Running() const { return pid > 0 && kill(pid, 0) == 0; }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            Wait();
        }
    }
};

// Starts a program with extra environment, its output into files (none: thrown away).
inline Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& out = "/dev/null", const std::string& err = "/dev/null") {
    // The given variables replace inherited ones of the same name (the first one found wins).
    std::vector<std::string> envs = env;
    for (char** e = environ; *e; ++e) {
        const std::string inherited(*e);
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env) replaced = replaced || mine.rfind(name, 0) == 0;
        if (!replaced) envs.push_back(inherited);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    if (posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool Installed(const char* program) {
    namespace fs = std::filesystem;
    return fs::exists(std::string("/usr/bin/") + program) || fs::exists(std::string("/bin/") + program);
}

class VirtualScreen {
public:
    ~VirtualScreen() { Stop(); }
    // An Xvfb on a display number without a lock file, tried from a number of our own; false
    // when none started.
    bool Start() {
        namespace fs = std::filesystem;
        for (int n = 200 + getpid() % 500; n < 1200; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                continue;
            }
            display_ = ":" + std::to_string(n);
            xvfb_ = Spawn({"Xvfb", display_, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
            xvfb_.Stop();
        }
        return false;
    }
    void Stop() { xvfb_.Stop(); }
    const std::string& Display() const { return display_; }
    // Runs xdotool with these words on this screen; its exit status.
    int X(const std::vector<std::string>& words) const {
        std::vector<std::string> args{"xdotool"};
        args.insert(args.end(), words.begin(), words.end());
        return Spawn(args, {"DISPLAY=" + display_}).Wait();
    }

private:
    std::string display_;
    Child xvfb_;
};

}  // namespace spectrail::testing
