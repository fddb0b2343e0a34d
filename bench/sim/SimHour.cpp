// sim_hour: plays the game headless for simulated hours at a steady tap rate, as `klonkwerk --headless`
// does, and prints the machine time and the peak memory it took as one JSON line.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/HeadlessGame.h"
#include "engine/base/Log.h"
#include "tests/engine/TempFolder.h"

namespace {

// Measures what a headless game run costs: main() reads the options, starts a Host in a temporary
// folder with bench::startHeadless and takes its wall and CPU readings right around runHeadless().
// Start-up therefore stays out of the times, but not out of the peak memory, which the system
// keeps for the whole process. The run gets an empty input script, so its taps come from the tap
// rate alone.
struct SimOptions {
    double hours = 1.0;
    double tapRate = 3.0;
};

bool parse(const std::vector<std::string>& args, SimOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--hours" && hasValue) {
            options.hours = std::strtod(args[++i].c_str(), nullptr);
        } else if (args[i] == "--tap-rate" && hasValue) {
            options.tapRate = std::strtod(args[++i].c_str(), nullptr);
        } else {
            return false;
        }
    }
    // strtod gives 0 for text without a number, which the hours test turns away; a rate of 0 is
    // allowed and means no taps.
    return options.hours > 0.0 && options.tapRate >= 0.0;
}

double cpuSeconds(const rusage& usage)
{
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    SimOptions sim;
    if (!parse(std::vector<std::string>(argv + 1, argv + argc), sim)) {
        std::fprintf(stderr, "usage: sim_hour [--hours H] [--tap-rate TAPS_PER_SECOND]\n");
        return 2;
    }
    anvil::setLogToStdout(false);
    // Declared before game so that it is destroyed after it: the Host's destructor still commits
    // the store.
    const anvil::testing::TempFolder folder;
    if (!folder.ok()) {
        std::fprintf(stderr, "sim_hour: no temporary folder\n");
        return 1;
    }
    host::Host game(bench::headlessOptions(folder.file("data"), sim.hours * 3600.0, sim.tapRate));
    std::string error;
    if (!bench::startHeadless(game, folder.file("data"), error)) {
        std::fprintf(stderr, "sim_hour: %s\n", error.c_str());
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    game.runHeadless(host::InputScript{});
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // ru_maxrss is in kilobytes on Linux, so 51200 prints as 50.00; one simulated hour is 108000
    // frames.
    std::printf("{\"hours\":%g,\"tap_rate\":%g,\"frames\":%.0f,\"machine_seconds\":%.3f,\"cpu_seconds\":%.3f,"
                "\"peak_rss_mb\":%.2f}\n",
                sim.hours, sim.tapRate, game.gameSeconds() * host::Host::kFramesPerSecond, wall,
                cpuSeconds(after) - cpuSeconds(before), static_cast<double>(after.ru_maxrss) / 1024.0);
    return 0;
}
