// StopSignalBackstop: the wrapper only makes async-signal-safe calls (sigaction, sem_post, the
// wrapped handler); the waiting happens on a thread of its own, woken by the semaphore. The
// wrapped handler may put itself back in place (SDL's does): the wrapper goes back over it.
// Leaves out signals other than the two stop signals.
#include "platform/host/StopSignalBackstop.h"

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform::host {

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM};

// What the handlers see: only static storage, written before the wrapper is in place.
struct sigaction wrapped[2];
bool isWrapped[2] = {false, false};
volatile sig_atomic_t stopping = 0;  // the first stop signal, once one came
sem_t wake;

int Slot(int signal) { return signal == SIGINT ? 0 : 1; }

// The signal's own action, now: the process ends as that signal ends it.
void EndWith(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::kill(::getpid(), signal);
}

void CallWrapped(int signal, siginfo_t* info, void* context) {
    const struct sigaction& before = wrapped[Slot(signal)];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal, info, context);
    } else {
        before.sa_handler(signal);
    }
}

void Wrap(int signal);

extern "C" void OnStopSignal(int signal, siginfo_t* info, void* context) {
    const int saved = errno;
    if (stopping) EndWith(signal);  // asked twice: no more waiting
    stopping = signal;
    CallWrapped(signal, info, context);
    // A handler meant to run once wants the signal's own action next.
    if (wrapped[Slot(signal)].sa_flags & SA_RESETHAND) EndWith(signal);
    Wrap(signal);
    ::sem_post(&wake);
    errno = saved;
}

// Interrupted calls restart or not as they did under the wrapped handler.
void Wrap(int signal) {
    struct sigaction action {};
    action.sa_sigaction = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | (wrapped[Slot(signal)].sa_flags & SA_RESTART);
    ::sigaction(signal, &action, nullptr);
}

void WaitThenEnd(double graceSeconds) {
    while (::sem_wait(&wake) != 0 && errno == EINTR) {}
    std::this_thread::sleep_for(std::chrono::duration<double>(graceSeconds));
    EndWith(stopping);
}

}  // namespace

void StopSignalBackstop::Install(double graceSeconds) {
    static std::once_flag once;
    std::call_once(once, [graceSeconds] {
        ::sem_init(&wake, 0, 0);
        for (const int signal : STOP_SIGNALS) {
            struct sigaction before {};
            ::sigaction(signal, nullptr, &before);
            const bool handled = (before.sa_flags & SA_SIGINFO)
                                     ? before.sa_sigaction != nullptr
                                     : before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
            if (!handled) continue;
            wrapped[Slot(signal)] = before;
            isWrapped[Slot(signal)] = true;
        }
        if (!isWrapped[0] && !isWrapped[1]) return;
        // The waiter hears no stop signal itself, so it never runs a handler in place of the
        // thread it is meant to watch.
        sigset_t stops, before;
        sigemptyset(&stops);
        for (const int signal : STOP_SIGNALS) sigaddset(&stops, signal);
        ::pthread_sigmask(SIG_BLOCK, &stops, &before);
        std::thread(WaitThenEnd, graceSeconds).detach();
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        for (const int signal : STOP_SIGNALS) {
            if (isWrapped[Slot(signal)]) Wrap(signal);
        }
    });
}

}  // namespace platform::host
