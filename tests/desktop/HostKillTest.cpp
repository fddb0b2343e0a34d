// The klonkwerk program killed outright at random moments of play, and stopped at named moments inside
// the writes of a purchase, an area switch and the first start: each restart finds a sound save that keeps
// a purchase whole or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "desktop/Host.h"
#include "desktop/HostProcess.h"
#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int kRuns = 24;
constexpr std::int64_t kFirstStartMs = 1700000000000;

/// Starts the host with these arguments, its standard output into outputFd (thrown away when -1) and its
/// errors thrown away; the child's id, or -1.
pid_t spawnHost(const std::vector<std::string>& arguments, int outputFd = -1)
{
    std::vector<char*> argv;
    std::string program = KW_HOST_PATH;
    argv.push_back(program.data());
    std::vector<std::string> words = arguments;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (outputFd >= 0) {
            ::dup2(outputFd, STDOUT_FILENO);
        } else if (std::FILE* sink = std::freopen("/dev/null", "w", stdout)) {
            (void)sink;
        }
        if (std::FILE* sink = std::freopen("/dev/null", "w", stderr)) (void)sink;
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

struct Save {
    bool opened = false;
    double coins = 0.0;
    double lifetimeCoins = 0.0;
    std::int64_t lastSaveMs = 0;
};

Save readSave(const std::string& dataDir)
{
    Save save;
    std::unique_ptr<anvil::KeyValueStore> store = anvil::KeyValueStore::open(dataDir + "/settings.db3");
    if (!store || store->path().empty()) return save;
    save.opened = true;
    save.coins = store->getDouble("current_gold_1");
    save.lifetimeCoins = store->getDouble("collected_gold_1");
    save.lastSaveMs = static_cast<std::int64_t>(store->getDouble("enter_bg_time_1"));
    return save;
}

/// Files the store set aside because it could not read them.
std::vector<std::string> setAside(const std::string& dataDir)
{
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt") != std::string::npos) found.push_back(name);
    }
    return found;
}

class HostKill : public host::testing::HostDataFolder {};

TEST_F(HostKill, KilledAtRandomMomentsRestartsWithItsLastSaveOrMore)
{
    // The program makes its data folder itself on the first start.
    dataDir = folder.file("data");
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(150, 700);
    SCOPED_TRACE("seed " + std::to_string(seed));

    Save previous;
    std::int64_t startMs = kFirstStartMs;
    for (int run = 0; run < kRuns; ++run) {
        const pid_t pid = spawnHost({"--headless", "--seconds", "100000", "--tap-rate", "20", "--start-time",
                                     std::to_string(startMs), "--data-dir", dataDir});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << " ended before it was killed";
        // On a busy machine a run may be killed before it made its data folder or its first store file:
        // nothing to check then (and opening the store here would make one the game never wrote).
        if (!std::filesystem::is_regular_file(dataDir + "/settings.db3")) continue;

        const Save save = readSave(dataDir);
        ASSERT_TRUE(save.opened) << "run " << run;
        ASSERT_TRUE(setAside(dataDir).empty()) << "run " << run << " left a store that could not be read";
        EXPECT_GE(save.coins, previous.coins) << "run " << run;
        EXPECT_GE(save.lifetimeCoins, previous.lifetimeCoins) << "run " << run;
        previous = save;
        // The next start lies after the last save, as a real restart would: its clock never went back.
        startMs = std::max(startMs, save.lastSaveMs) + 1000;
    }
    EXPECT_GT(previous.coins, 0.0) << "the runs never got to play";

    // A last run that ends by itself starts from the last save and keeps it.
    const pid_t pid = spawnHost({"--headless", "--seconds", "1", "--start-time", std::to_string(startMs),
                                 "--data-dir", dataDir});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GE(readSave(dataDir).coins, previous.coins);
}

/// The wall-clock time near the given one whose local hour, on this machine, is the given hour and minute.
std::int64_t atLocalTime(std::int64_t nearMs, int hour, int minute)
{
    auto seconds = static_cast<std::time_t>(nearMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

/// Reads the child's output until a line holds the text; false when the output ends first.
bool waitForLine(int fd, const std::string& text)
{
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find(text) != std::string::npos) return true;
        // Only the unfinished last line needs keeping.
        const auto lastLine = seen.rfind('\n');
        if (lastLine != std::string::npos) seen.erase(0, lastLine + 1);
    }
}

class HostKillAfterPurchase : public host::testing::HostSaveFolder {};

TEST_F(HostKillAfterPurchase, DragonMeatNeverKeepsTheBonusWithoutThePayment)
{
    constexpr double kCoins = 6'000'000.0;
    constexpr double kPrice = 5'000'000.0;
    const std::int64_t evening = atLocalTime(kFirstStartMs, 18, 30);
    const std::string script = folder.file("buy-dragon-meat.txt");
    {
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("3 press button_menu_2\n3.5 press buy_1_0\n4 press popup_action\n", file);
        std::fclose(file);
    }
    for (int run = 0; run < 3; ++run) {
        dataDir = folder.file("dragon-" + std::to_string(run));
        std::filesystem::create_directories(dataDir);
        seedSave({{1, kCoins, kCoins}});
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const pid_t pid = spawnHost({"--headless", "--seconds", "100000", "--start-time", std::to_string(evening),
                                     "--input", script, "--data-dir", dataDir},
                                    output[1]);
        ::close(output[1]);
        ASSERT_GT(pid, 0);
        const bool bought = waitForLine(output[0], "Dragon Meat bought");
        ::kill(pid, SIGKILL);
        ::close(output[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(bought) << "run " << run << ": the host ended before the purchase";

        std::unique_ptr<anvil::KeyValueStore> store = anvil::KeyValueStore::open(dataDir + "/settings.db3");
        ASSERT_TRUE(store->has("orange_juice_1")) << "run " << run;
        EXPECT_LT(store->getDouble("current_gold_1"), kCoins - kPrice + 1000.0) << "run " << run;
        EXPECT_LT(store->getDouble("collected_gold_1"), kCoins - kPrice + 1000.0) << "run " << run;
    }

    // The next start finds the bonus running and reports it.
    const host::testing::HostOutput next = host::testing::runHost(
        "--headless --seconds 2 --summary --start-time " + std::to_string(evening + 60'000) + " --data-dir " + dataDir,
        host::testing::HostErrors::Dropped);
    ASSERT_EQ(next.exitCode, 0) << next.out;
    const nlohmann::json summary = host::testing::summaryOf(next.out);
    ASSERT_TRUE(summary.is_object()) << next.out;
    EXPECT_GT(summary["price_bonus"].get<double>(), 0.0);
}

/// The game stopped at a named moment inside each write of a purchase, an area switch and the first start:
/// the next start finds the purchase whole or not at all, and play goes on.
class HostFault : public host::testing::HostSaveFolder {
protected:
    static constexpr double kCoins = 1e12;

    struct State {
        double coins = 0.0;
        double newAreaLifetime = 0.0;
        bool skillUnlocked = false;
        bool pending = false;
        bool shippingStarted = false;
        int shipped = 0;
        int currentArea = 0;
        long long skullProgress = -1;
        long long itemRows = -1;
        long long shippingProgress = -1;
    };

    /// Plays the script until the game stops itself at the point; false when it ended otherwise.
    bool stopAt(const std::string& point, const std::string& script)
    {
        const std::string path = folder.file("fault-input.txt");
        std::ofstream(path) << script;
        const host::testing::HostOutput output =
            host::testing::runHost("--headless --start-time 1700000000000 --seconds 5 --data-dir " + dataDir +
                                       " --input " + path,
                                   host::testing::HostErrors::Kept, "env KLONKWERK_EXIT_AT=" + point);
        EXPECT_EQ(output.exitCode, host::kFaultExitStatus) << output.out;
        return output.exitCode == host::kFaultExitStatus;
    }

    /// What the next start of the game reads, after it has started once and ended by itself.
    State restartAndRead()
    {
        const host::testing::HostOutput output = run("", 1.0);
        EXPECT_EQ(output.exitCode, 0) << output.out;
        return read();
    }

    /// What the save and the item file hold now.
    State read()
    {
        State state;
        {
            anvil::EngineConfig config;
            config.writablePath = dataDir;
            anvil::Engine engine(config);
            state.coins = anvil::store().getDouble("current_gold_1");
            state.newAreaLifetime = anvil::store().getDouble("collected_gold_2");
            state.skillUnlocked = anvil::store().getBool("unlock_item_skill_1_1_1");
            state.pending = anvil::store().has("pending_item_row");
            state.shippingStarted = anvil::store().has("time_start_shop_online_1");
            state.shipped = anvil::store().getInt("zibbet_pre_order_1");
            state.currentArea = anvil::store().getInt("current_city");
        }
        sqlite3* file = nullptr;
        if (sqlite3_open_v2((dataDir + "/gamedata.db3").c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            state.skullProgress = count(file, "select curProgressLv from upgrade_items where title = 'Skull'");
            state.itemRows = count(file, "select (select count(*) from upgrade_items) + (select count(*) from promo_items)");
            state.shippingProgress = count(file, "select curProgressLv from promo_items where title = 'Dino Shipping'");
        }
        sqlite3_close(file);
        EXPECT_TRUE(setAside(dataDir).empty());
        return state;
    }

    /// A new data folder for the next case (the program makes it on its first start).
    void freshDataDir()
    {
        dataDir = folder.file("data-" + std::to_string(++cases_));
        std::filesystem::create_directories(dataDir);
    }

    static long long count(sqlite3* db, const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    int cases_ = 0;
};

TEST_F(HostFault, UpgradeStoppedInsideItsWritesIsKeptWhole)
{
    // The Skull (25 coins) is the first row's button; the save holds the payment before the row is written.
    for (const char* point : {"purchase-paid", "purchase-row-written"}) {
        SCOPED_TRACE(point);
        freshDataDir();
        seedSave({{1, kCoins, kCoins}});
        ASSERT_TRUE(stopAt(point, "1 press \"Upgrade\" 1\n"));
        const State state = restartAndRead();
        EXPECT_EQ(state.coins, kCoins - 25.0);
        EXPECT_EQ(state.skullProgress, 3);
        EXPECT_FALSE(state.pending);
    }
}

TEST_F(HostFault, SkillAndAreaPurchasesStoppedAroundTheirCommitAreAllOrNothing)
{
    struct Purchase {
        const char* name;
        const char* script;
        double cost;
        bool (*bought)(const State&);
    };
    const Purchase purchases[] = {
        // The forge tab, the Glove's first skill box (always on offer, 100 K), and the offer's button.
        {"weapon skill", "1 press button_menu_2\n1.5 touch 147 188\n2 press \"Buy\"\n", 1e5,
         [](const State& state) { return state.skillUnlocked; }},
        {"area", "1 press button_city\n1.5 press city_card_2\n2 press \"OK\"\n", 5e10,
         [](const State& state) { return state.newAreaLifetime > 0.0; }},
    };
    const struct {
        const char* point;
        bool kept;
    } stops[] = {{"purchase-unsaved", false}, {"purchase-saved", true}};
    for (const Purchase& purchase : purchases) {
        for (const auto& stop : stops) {
            SCOPED_TRACE(std::string(purchase.name) + " stopped at " + stop.point);
            freshDataDir();
            seedSave({{1, kCoins, kCoins}});
            ASSERT_TRUE(stopAt(stop.point, purchase.script));
            const State state = restartAndRead();
            EXPECT_EQ(purchase.bought(state), stop.kept);
            EXPECT_EQ(state.coins, stop.kept ? kCoins - purchase.cost : kCoins);
        }
    }
}

TEST_F(HostFault, ShippingFirstPurchaseStoppedInsideItsWritesKeepsItsRunStart)
{
    // The summon tab, the shipping service's row (5 M) and the offer's button: the run's start is part of
    // the purchase, so a restart never finds a bought service without it.
    const std::string buyShipping = "1 press button_menu_3\n1.5 press buy_2_1\n2 press popup_action\n";
    for (const char* point : {"purchase-paid", "purchase-row-written"}) {
        SCOPED_TRACE(point);
        freshDataDir();
        seedSave({{1, kCoins, kCoins}});
        ASSERT_TRUE(stopAt(point, buyShipping));
        const State state = restartAndRead();
        EXPECT_EQ(state.coins, kCoins - 5e6);
        EXPECT_EQ(state.shippingProgress, 2);
        EXPECT_TRUE(state.shippingStarted);
        EXPECT_FALSE(state.pending);
    }
}

TEST_F(HostFault, ShippingSendStoppedAroundItsCommitIsAllOrNothing)
{
    // The sprite opens the status, whose button sends what was shipped: the coins, the emptied count and
    // the new run's start are one commit.
    const struct {
        const char* point;
        bool kept;
    } cases[] = {{"purchase-unsaved", false}, {"purchase-saved", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        freshDataDir();
        seedSave({{1, kCoins, kCoins}});
        play("1 press button_menu_3\n1.5 press buy_2_1\n2 press popup_action\n", 3.0);
        {
            anvil::EngineConfig config;
            config.writablePath = dataDir;
            anvil::Engine engine(config);
            anvil::store().setInt("zibbet_pre_order_1", 100);
            ASSERT_TRUE(anvil::store().commit());
        }
        const State before = read();
        ASSERT_EQ(before.shippingProgress, 2);
        ASSERT_TRUE(stopAt(c.point, "1 press vendaro\n1.5 press popup_action\n"));
        const State state = restartAndRead();
        EXPECT_EQ(state.shipped, c.kept ? 0 : 100);
        if (c.kept) EXPECT_GT(state.coins, before.coins);
        else EXPECT_EQ(state.coins, before.coins);
    }
}

TEST_F(HostFault, FirstStartStoppedBeforeItsSeedingCommitsStartsAgainWhole)
{
    freshDataDir();
    ASSERT_TRUE(stopAt("item-file-seeded", ""));
    const State state = restartAndRead();
    EXPECT_EQ(state.itemRows, 191);
    EXPECT_EQ(state.skullProgress, 2);
}

} // namespace
