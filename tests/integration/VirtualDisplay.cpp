// VirtualDisplay: posix_spawn for the children, Xvfb's own choice of a free display number as
// the sign it is up, xdotool's window search polled until the game's window is mapped.
#include "integration/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "integration/Process.h"

namespace spectrail::testing {

namespace fs = std::filesystem;

int Child::Wait() {
    int status = 0;
    // A pid of 0 or -1 would make waitpid take the status of some other child, so one never
    // started or already waited for gives -1 here.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    // The system may reuse a pid once it is reaped; with -1 stored, a later Stop signals nobody.
    pid = -1;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Child::WaitUpTo(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 at once while the child runs, so only its own pid means
        // it has ended and been reaped.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // The deadline is checked after the poll, so even 0 seconds looks at the child once.
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

bool Child::Running() const { return pid > 0 && kill(pid, 0) == 0; }

void Child::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Give it a few seconds to save and leave on its own, then end it.
    if (WaitUpTo(5.0) >= 0) return;
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait without a limit is only for reaping the child and
    // clearing pid.
    Wait();
}

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
            const std::string& err) {
    std::vector<std::string> envs = EnvironmentWith(env);
    std::vector<char*> argv;
    std::vector<char*> envp;
    // The arrays hold pointers into the strings of args and envs, so both must stay alive and
    // unchanged until posix_spawnp returns.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these as its own stdout and stderr, and an earlier run's output is cut to
    // nothing.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child;
    // The error comes back as the return value, and pid is then unspecified, so it is set to -1
    // for the other methods to see.
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

bool Installed(const char* program) {
    return fs::exists(std::string("/usr/bin/") + program) || fs::exists(std::string("/bin/") + program);
}

bool VirtualDisplay::Installed() {
    // Unqualified, the name would find this member, which takes no argument.
    return spectrail::testing::Installed("Xvfb") && spectrail::testing::Installed("xdotool");
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    // Xvfb picks a free display number itself and writes it to its output once it takes
    // connections: no two tests started at once can pick the same one, as a search for a number
    // without a lock file could.
    static int servers = 0;
    // The pid keeps test processes apart, the counter the servers within one process.
    const fs::path number =
        fs::temp_directory_path() / ("spectrail-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(++servers));
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, {}, number.string());
    // 200 rounds of 50 ms: about 10 s at most.
    for (int i = 0; i < 200 && server_.Running(); ++i) {
        const std::string written = Read(number);
        // The newline shows that the number is complete: "99" is read again later, "99\n" becomes
        // ":99".
        if (!written.empty() && written.back() == '\n') {
            name_ = ":" + written.substr(0, written.size() - 1);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::error_code ignored;
    fs::remove(number, ignored);
    if (name_.empty()) server_.Stop();
}

VirtualDisplay::~VirtualDisplay() { server_.Stop(); }

bool VirtualDisplay::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    Child tool = Spawn(all, {Env()});
    return tool.Wait() == 0;
}

std::string VirtualDisplay::WaitForWindow(const std::string& title, double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const std::string out = (fs::temp_directory_path() / ("spectrail-xwin-" + std::to_string(getpid()))).string();
    while (std::chrono::steady_clock::now() < until) {
        // A search without a match exits with non-zero and is tried again; of several matches, the
        // first id printed is taken.
        Child search = Spawn({"xdotool", "search", "--onlyvisible", "--name", title}, {Env()}, out);
        if (search.Wait() == 0) {
            std::ifstream in(out);
            std::string id;
            in >> id;
            fs::remove(out);
            if (!id.empty()) return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    fs::remove(out);
    return {};
}

}  // namespace spectrail::testing
