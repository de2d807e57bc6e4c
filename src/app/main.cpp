// The command-line front end: the game in a window by default, or one of the headless
// commands that tests, benchmarks and players use to look inside the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/BandsCommand.h"

namespace {

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: spectrail bands FILE [--beat-delay S] [--pre-render S]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage();
        return 2;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "bands") return spectrail::app::BandsCommand::Run(args);
    PrintUsage();
    return 2;
}
