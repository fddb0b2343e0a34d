// The klonkwerk program end to end: start-up into the main scene, errors, and what it leaves on disk.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

/// Runs the host with arguments (a shell word list), capturing standard output and, when asked, errors.
RunResult runHost(const std::string& arguments, bool withErrors = false)
{
    const std::string command = std::string(KW_HOST_PATH) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// The last line of the output, parsed as the summary.
nlohmann::json summaryOf(const std::string& out)
{
    const auto end = out.find_last_not_of('\n');
    const auto start = out.rfind('\n', end);
    const std::string line = out.substr(start == std::string::npos ? 0 : start + 1, end + 1);
    return nlohmann::json::parse(line, nullptr, false);
}

class HostRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/klonkwerk-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::string dataDir;
};

TEST_F(HostRun, HeadlessRunReachesTheMainScene)
{
    RunResult run = runHost("--headless --seconds 2 --start-time 1700000000000 --summary --data-dir " + dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json summary = summaryOf(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "MainScene");
    EXPECT_EQ(summary["frames"], 60);
}

/// Rows of every table of the item file in the data folder.
int itemRows(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    int rows = 0;
    for (const char* table : {"city", "upgrade_items", "promo_items"}) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("select count(*) from ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            rows += sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

TEST_F(HostRun, FirstStartSeedsTheItemFileAndLaterStartsSayTheTablesExist)
{
    const std::string arguments = "--headless --seconds 1 --start-time 1700000000000 --data-dir " + dataDir;
    RunResult first = runHost(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out.find("failed"), std::string::npos) << first.out;
    EXPECT_EQ(itemRows(dataDir + "/gamedata.db3"), 191);

    RunResult second = runHost(arguments);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    for (const char* table : {"city", "upgrade_items", "promo_items"}) {
        EXPECT_NE(second.out.find(std::string("create table ") + table + " failed"), std::string::npos) << second.out;
    }
    EXPECT_EQ(itemRows(dataDir + "/gamedata.db3"), 191) << "existing rows are kept, none added";
}

TEST_F(HostRun, BadInputGivesOneLineAndAnError)
{
    const std::string script = dataDir + "/bad.txt";
    std::ofstream(script) << "1 tap\n2 juggle\n";
    const std::pair<std::string, std::string> cases[] = {
        {"--frobnicate", "unknown argument"},
        {"--headless --input " + dataDir + "/missing.txt", "cannot read input file"},
        {"--headless --input " + script, "bad.txt:2: unknown event 'juggle'"},
        {"--headless --data-dir /proc/klonkwerk", "cannot create the data folder"},
    };
    for (const auto& [arguments, message] : cases) {
        RunResult run = runHost(arguments, true);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

} // namespace
