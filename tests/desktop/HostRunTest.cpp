// The klonkwerk program end to end: start-up into the main scene, errors, and what it leaves on disk.
#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "desktop/HostProcess.h"

namespace {

using host::testing::HostErrors;
using host::testing::HostOutput;
using host::testing::runHost;
using host::testing::summaryOf;

// Runs the built program through the shell and judges it from outside, by its exit code, printed
// text and the files it leaves. The tests that restart pass the same data folder to two runs in
// turn, so the second process knows only what the first one stored. Where the summary is parsed
// the error output is dropped, because summaryOf takes the last line for JSON.
class HostRun : public host::testing::HostDataFolder {};

TEST_F(HostRun, HeadlessRunReachesTheMainScene)
{
    HostOutput run = runHost("--headless --seconds 2 --start-time 1700000000000 --summary --data-dir " + dataDir,
                             HostErrors::Dropped);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json summary = summaryOf(run.out);
    // A last line that is no JSON arrives as a discarded value; stopping here keeps the field
    // reads below from throwing on it.
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "MainScene");
    // 2 seconds at 30 frames a second.
    EXPECT_EQ(summary["frames"], 60);
}

/// Rows of every table of the item file in the data folder.
int itemRows(const std::string& path)
{
    sqlite3* db = nullptr;
    // Read-only, so a missing file is an error instead of a new empty database. A failed open can
    // still leave a handle to close, and -1 can't be mistaken for a row count.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    int rows = 0;
    for (const char* table : {"city", "upgrade_items", "promo_items"}) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("select count(*) from ") + table;
        // A table that can't be read adds nothing, so the sum falls short; the statement is then
        // null, which finalize accepts.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            rows += sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

TEST_F(HostRun, CoinsEarnedByHandBeforeTheForgeOpensSurviveARestart)
{
    // Below 25 coins the first area stands still; its coins must still be on disk when the program ends,
    // the last part of a second included (the game saves once a second, and again when it is closed).
    for (const char* seconds : {"4", "4.5"}) {
        SCOPED_TRACE(seconds);
        // A folder for each length, so the second pass doesn't start with the first one's coins.
        const std::string data = folder.file(std::string("data-") + seconds);
        HostOutput first = runHost(std::string("--headless --seconds ") + seconds +
                                       " --tap-rate 3 --start-time 1700000000000 --summary --data-dir " + data,
                                   HostErrors::Dropped);
        ASSERT_EQ(first.exitCode, 0) << first.out;
        const double earned = summaryOf(first.out)["current_gold"];
        // Above zero, or the comparison after the restart could pass as 0 equals 0.
        ASSERT_GT(earned, 0.0);
        ASSERT_LT(earned, 25.0);

        // Starts 10 000 ms after the first start and without taps, so neither the time away nor
        // the second played may add a coin.
        HostOutput second = runHost("--headless --seconds 1 --start-time 1700000010000 --summary --data-dir " + data,
                                    HostErrors::Dropped);
        ASSERT_EQ(second.exitCode, 0) << second.out;
        EXPECT_EQ(summaryOf(second.out)["current_gold"], earned);
        EXPECT_EQ(summaryOf(second.out)["collected_gold"], earned);
    }
}

TEST_F(HostRun, FirstStartSeedsTheItemFileAndLaterStartsSayTheTablesExist)
{
    const std::string arguments = "--headless --seconds 1 --start-time 1700000000000 --data-dir " + dataDir;
    HostOutput first = runHost(arguments, HostErrors::Dropped);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out.find("failed"), std::string::npos) << first.out;
    EXPECT_EQ(itemRows(dataDir + "/gamedata.db3"), 191);

    // The messages looked for below must come on standard output, as error output is dropped here
    // too.
    HostOutput second = runHost(arguments, HostErrors::Dropped);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    for (const char* table : {"city", "upgrade_items", "promo_items"}) {
        EXPECT_NE(second.out.find(std::string("create table ") + table + " failed"), std::string::npos) << second.out;
    }
    // Seeding a second time would give 382.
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
        HostOutput run = runHost(arguments, HostErrors::Kept);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
        // Both streams are counted together, so a usage text or a second message fails this.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

} // namespace
