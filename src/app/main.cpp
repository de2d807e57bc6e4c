// The command-line front end: the first word names a command (the headless bands, chart and
// simulate, which tests, benchmarks and players use to look inside the game), which reads the
// rest itself. With no word, or an unknown one, it prints the usage of every command and exits
// with 2. Depends on the commands in src/app only.
#include <cstdio>
#include <string>
#include <vector>

#include "app/BandsCommand.h"
#include "app/ChartCommand.h"
#include "app/SimulateCommand.h"

namespace {

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: spectrail bands FILE [--beat-delay S] [--pre-render S]\n"
                 "       spectrail chart FILE [--difficulty NAME] [--style classic|tuned] [--offset-ms N]\n"
                 "       spectrail simulate FILE [--difficulty NAME] [--autoplay perfect|idle|random] [--seed N]\n"
                 "                          [--fps N] [--data DIR] [--json] [--combo] [--style classic|tuned]\n"
                 "                          [--offset-ms N]\n");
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
    if (command == "chart") return spectrail::app::ChartCommand::Run(args);
    if (command == "simulate") return spectrail::app::SimulateCommand::Run(args);
    PrintUsage();
    return 2;
}
