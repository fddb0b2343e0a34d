// The klonkwerk program run by a test: started with arguments, its output read, its summary line parsed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace host::testing {

/// What a finished run of the program left: its exit code (-1 when it did not exit) and what it printed.
struct HostOutput {
    int exitCode = -1;
    std::string out;
};

/// Whether a run's error output is read with its standard output or thrown away.
enum class HostErrors { Kept, Dropped };

/// Runs the program with arguments (a shell word list) and waits for it to end; environment, when given, is a
/// command prefix such as "env -u DISPLAY".
inline HostOutput runHost(const std::string& arguments, HostErrors errors = HostErrors::Kept,
                          const std::string& environment = "")
{
    const std::string command = environment + " " + std::string(KW_HOST_PATH) + " " + arguments +
                                (errors == HostErrors::Kept ? " 2>&1" : " 2>/dev/null");
    HostOutput result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.out += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// The last line of the output parsed as the run's summary; a discarded value when it is no JSON.
inline nlohmann::json summaryOf(const std::string& out)
{
    const auto end = out.find_last_not_of('\n');
    const auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

/// A test with a fresh folder for the program's data, removed with everything in it when the test ends.
class HostDataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        dataDir = folder.path();
    }

    anvil::testing::TempFolder folder;
    std::string dataDir;
};

/// A data folder with a player's save past the welcome, and headless runs of the program on it.
class HostSaveFolder : public HostDataFolder {
protected:
    struct AreaCoins {
        int area;
        double current;
        double lifetime;
    };

    /// Writes the save as the game itself stores it: welcomed, with these coins in each area given, and the
    /// area to start in when one is given.
    void seedSave(std::initializer_list<AreaCoins> areas, int currentArea = 0)
    {
        anvil::EngineConfig config;
        config.writablePath = dataDir;
        anvil::Engine engine(config);
        anvil::store().setBool("first_time_welcome", true);
        if (currentArea != 0) anvil::store().setInt("current_city", currentArea);
        for (const AreaCoins& each : areas) {
            anvil::store().setDouble("current_gold_" + std::to_string(each.area), each.current);
            anvil::store().setDouble("collected_gold_" + std::to_string(each.area), each.lifetime);
        }
        ASSERT_TRUE(anvil::store().commit());
    }

    /// A headless run from the fixed start time with the summary, playing the script when there is one.
    HostOutput run(const std::string& script, double seconds)
    {
        std::string input;
        if (!script.empty()) {
            const std::string path = dataDir + "/input.txt";
            std::ofstream(path) << script;
            input = " --input " + path;
        }
        return runHost("--headless --summary --start-time 1700000000000 --seconds " + std::to_string(seconds) +
                       " --data-dir " + dataDir + input);
    }

    /// Plays the script, expecting a clean exit that found every widget it pressed; the run's summary.
    nlohmann::json play(const std::string& script, double seconds)
    {
        const HostOutput output = run(script, seconds);
        EXPECT_EQ(output.exitCode, 0) << output.out;
        EXPECT_EQ(output.out.find("no visible widget"), std::string::npos) << output.out;
        EXPECT_EQ(output.out.find("out of sight"), std::string::npos) << output.out;
        nlohmann::json summary = summaryOf(output.out);
        EXPECT_TRUE(summary.is_object()) << output.out;
        return summary;
    }
};

} // namespace host::testing
