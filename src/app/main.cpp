// The command-line front end: with no command (or only options) the whole game in a window;
// otherwise the first word names a command (the headless bands, chart and simulate, which tests,
// benchmarks and players use to look inside the game, or play), which reads the rest itself.
// An unknown word prints the usage of every command and exits with 2; --help or -h prints it on
// standard output and exits with 0, --version prints the version. Output that cannot be written
// fails every command. Depends on the commands in src/app only.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/BandsCommand.h"
#include "app/ChartCommand.h"
#include "app/ExitCode.h"
#include "app/GameCommand.h"
#include "app/LibraryCommand.h"
#include "app/PlayCommand.h"
#include "app/SimulateCommand.h"
#include "platform/storage/ShippedFiles.h"

namespace {

// Each command's own text, so this list never lacks an option a command takes.
void PrintUsage(std::FILE* out) {
    using namespace spectrail::app;
    const std::string usages[] = {GameCommand::Usage(),     BandsCommand::Usage(), ChartCommand::Usage(),
                                  SimulateCommand::Usage(), PlayCommand::Usage(),  LibraryCommand::Usage()};
    const std::string prefix = "usage: ";
    for (size_t i = 0; i < std::size(usages); ++i) {
        std::string text = usages[i];
        if (i > 0 && text.rfind(prefix, 0) == 0) text.replace(0, prefix.size(), std::string(prefix.size(), ' '));
        std::fprintf(out, "%s\n", text.c_str());
    }
}

int RunCommand(std::vector<std::string> args) {
    // Asked for, the usage is the answer (standard output, success); only a wrong word is an error.
    if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
        PrintUsage(stdout);
        return spectrail::app::ExitCode::OK;
    }
    if (!args.empty() && args.front() == "--version") {
        std::printf("spectrail %s\n", SPECTRAIL_VERSION);
        return spectrail::app::ExitCode::OK;
    }
    if (args.empty() || args.front().rfind("--", 0) == 0) return spectrail::app::GameCommand::Run(args);
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "bands") return spectrail::app::BandsCommand::Run(args);
    if (command == "chart") return spectrail::app::ChartCommand::Run(args);
    if (command == "simulate") return spectrail::app::SimulateCommand::Run(args);
    if (command == "play") return spectrail::app::PlayCommand::Run(args);
    if (command == "library") return spectrail::app::LibraryCommand::Run(args);
    PrintUsage(stderr);
    return spectrail::app::ExitCode::BAD_WORDS;
}

// Output that never arrived (a full disk, a closed pipe) is a failed run, whatever the command
// thought of its own work.
int CheckOutput(int code) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if (flushed && !std::ferror(stdout)) return code;
    // An earlier write may have failed and been dropped; only a failure now has a fresh reason.
    std::fprintf(stderr, "Cannot write the output%s%s\n", flushed ? "" : ": ", flushed ? "" : std::strerror(err));
    return code == spectrail::app::ExitCode::OK ? spectrail::app::ExitCode::OUTPUT_FAILED : code;
}

// A descriptor 0-2 that the caller closed would be taken by the next file the game opens (the
// data folder's lock, a record), and the output meant for the screen would land in it. Each is
// held by /dev/null, read-only, so that a write to it still fails as on a closed descriptor
// (and a lost output still exits 5) while no file of ours can take its number.
void HoldClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        // open() takes the lowest free number, which is this one; anything else is not ours to keep.
        if (held != fd && held >= 0) ::close(held);
    }
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    // The help page and the icon live in share/spectrail when installed.
    platform::storage::ShippedFiles::Configure("spectrail", "SPECTRAIL_SHARE");
    return CheckOutput(RunCommand(std::vector<std::string>(argv + 1, argv + argc)));
}
