// StopSignalBackstop in a forked child whose "frame loop" is stuck: a polite handler (as SDL's,
// which only asks the loop to quit) still runs, and the signal ends the child anyway after the
// grace time, or at once at a second signal; a child that quits in time keeps its own exit code.
#include "platform/host/StopSignalBackstop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using platform::host::StopSignalBackstop;

namespace {

int toParent = -1;
volatile sig_atomic_t quitAsked = 0;

extern "C" void PoliteHandler(int) {
    quitAsked = 1;
    const char heard = 'h';
    [[maybe_unused]] const ssize_t n = write(toParent, &heard, 1);
}

// The exit code, 128 + the signal, or -1 when the child still runs after `seconds`.
int WaitUpTo(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(StopSignalBackstopTest, StopSignalEndsAProcessWhoseLoopNeverHearsTheQuit) {
    const struct {
        const char* name;
        int signal;
        double grace;
        int signals;       // how many the parent sends
        bool quitsInTime;  // the loop hears the quit and ends by itself
        double within;     // seconds the parent waits for the end
        int expected;
    } cases[] = {
        {"stuck, SIGTERM", SIGTERM, 0.5, 1, false, 5.0, 128 + SIGTERM},
        {"stuck, SIGINT", SIGINT, 0.5, 1, false, 5.0, 128 + SIGINT},
        {"stuck, a second SIGTERM", SIGTERM, 60.0, 2, false, 5.0, 128 + SIGTERM},
        {"quits by itself", SIGTERM, 60.0, 1, true, 5.0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            toParent = pipeFds[1];
            struct sigaction polite {};
            polite.sa_handler = PoliteHandler;
            sigemptyset(&polite.sa_mask);
            sigaction(SIGINT, &polite, nullptr);
            sigaction(SIGTERM, &polite, nullptr);
            StopSignalBackstop::Install(c.grace);
            const char ready = 'r';
            [[maybe_unused]] const ssize_t n = write(toParent, &ready, 1);
            for (;;) {  // the frame loop: it looks at the quit only when it is not stuck
                if (c.quitsInTime && quitAsked) _exit(7);
                usleep(1000);
            }
        }
        close(pipeFds[1]);
        char got = 0;
        ASSERT_EQ(read(pipeFds[0], &got, 1), 1);
        ASSERT_EQ(got, 'r');
        for (int i = 0; i < c.signals; ++i) {
            ASSERT_EQ(kill(child, c.signal), 0);
            if (i == 0) {
                ASSERT_EQ(read(pipeFds[0], &got, 1), 1);
                EXPECT_EQ(got, 'h') << "the handler in place did not run";
            }
        }
        const int code = WaitUpTo(child, c.within);
        if (code == -1) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        EXPECT_EQ(code, c.expected);
        close(pipeFds[0]);
    }
}
