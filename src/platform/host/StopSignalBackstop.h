// StopSignalBackstop: a stop signal (SIGINT, SIGTERM) always ends the process. The handler that
// is in place still runs first (SDL's, which asks the frame loop to quit; a throwaway folder's,
// which cleans up and ends the process itself); if the process is still there a grace time
// later, its main thread stuck in a call that does not come back, or at a second stop signal, the
// signal's default action ends it, with the exit status a shell expects of that signal.
// Depends on POSIX signals, a semaphore and one thread. Leaves out SIGKILL and stuck kernel I/O.
#pragma once

namespace platform::host {

class StopSignalBackstop {
public:
    // Long enough for a quit that saves and tears down; short enough that a stuck copy goes soon.
    static constexpr double GRACE_SECONDS = 3.0;

    // Wraps the stop signals' handlers in place, once per process (later calls do nothing). A
    // signal that has no handler (it ends the process already) or is ignored is left alone.
    static void Install(double graceSeconds = GRACE_SECONDS);
};

}  // namespace platform::host
