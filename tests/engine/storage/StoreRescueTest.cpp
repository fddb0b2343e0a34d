// A store file that cannot be read is set aside whole, with a log line, and a fresh store starts.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

namespace anvil {
namespace {

constexpr const char* storeName = "settings.db3";

/// A store file of many pages, closed cleanly so that the main file holds everything.
void writeLargeStore(const std::string& path)
{
    auto store = KeyValueStore::open(path);
    // The values alone take 3000 * 40 = 120000 bytes, so the file is far longer than the 16384
    // bytes that the damaged-pages case reaches into.
    for (int i = 0; i < 3000; ++i) {
        std::string key = "key ";
        key += std::to_string(i);
        // The letter follows the index, so neighbouring values differ: entry 27 gives 27 % 26 = 1,
        // a run of forty b's.
        store->setString(key, std::string(40, static_cast<char>('a' + i % 26)));
    }
    // A fatal assertion returns from this helper only, not from the test that called it, and it
    // needs a function that returns void.
    ASSERT_TRUE(store->commit());
}

void runSql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string randomBytes(std::size_t count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(17);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

// One way of spoiling a store file: make puts it into the given folder under storeName, and name
// ends up in the name of the generated test.
struct Unreadable {
    const char* name;
    std::function<void(const testing::TempFolder&)> make;
};

const Unreadable unreadableFiles[] = {
    {"text", [](const auto& folder) {
         // Fifty lines of 32 characters make 1600 bytes, well past the 100 bytes of an SQLite
         // header, so the file is refused for its content and not for its length.
         std::string text;
         for (int i = 0; i < 50; ++i) text += "coins=12345 this is no database\n";
         folder.write(storeName, text);
     }},
    {"a few bytes", [](const auto& folder) { folder.write(storeName, "xyz"); }},
    {"random bytes", [](const auto& folder) { folder.write(storeName, randomBytes(8192)); }},
    {"a truncated store", [](const auto& folder) {
         writeLargeStore(folder.file(storeName));
         // Cutting from the end leaves the header intact, so the file still starts like a database
         // but lacks the pages its header counts.
         std::filesystem::resize_file(folder.file(storeName), std::filesystem::file_size(folder.file(storeName)) / 2);
     }},
    {"a store with damaged pages", [](const auto& folder) {
         writeLargeStore(folder.file(storeName));
         std::string bytes = folder.read(storeName);
         const std::string noise = randomBytes(3 * 4096);
         // The noise covers bytes 4096 to 16383. The start of the file with its header stays valid
         // and the length does not change, so the damage shows only when the later pages are read.
         bytes.replace(4096, noise.size(), noise);
         folder.write(storeName, bytes);
     }},
    {"a database of other tables",
     [](const auto& folder) { runSql(folder.file(storeName), "CREATE TABLE items (id INTEGER, level INTEGER)"); }},
    {"a table of entries with other columns",
     [](const auto& folder) { runSql(folder.file(storeName), "CREATE TABLE entries (k TEXT, v TEXT)"); }},
};

class StoreRescue : public ::testing::TestWithParam<Unreadable> {};

INSTANTIATE_TEST_SUITE_P(Files, StoreRescue, ::testing::ValuesIn(unreadableFiles), [](const auto& file) {
    std::string name = file.param.name;
    // GoogleTest accepts only letters, digits and underscores here, so "a few bytes" becomes
    // "a_few_bytes". Names must stay distinct after this replacement. The cast is needed because
    // isalnum is undefined for negative char values.
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_P(StoreRescue, IsMovedAsideWholeAndAFreshStoreStarts)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    GetParam().make(folder);
    // The bytes are read before the store is opened, because opening moves the file away.
    const std::string original = folder.read(storeName);
    const std::string path = folder.file(storeName);
    const std::string aside = path + ".corrupt-1";

    // Capturing starts after make has run, so lines logged while the file was being prepared are
    // not counted.
    testing::LogCapture log;
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), path);
    EXPECT_EQ(log.countContaining({path, aside}), 1) << "one line naming both files";
    ASSERT_TRUE(folder.exists("settings.db3.corrupt-1"));
    EXPECT_EQ(folder.read("settings.db3.corrupt-1"), original) << "the evidence keeps its bytes";
    // The truncated and the damaged store did hold this key, so its absence shows that the new
    // store starts empty and takes over no leftovers.
    EXPECT_FALSE(store->has("key 1"));

    store->setInt("coins", 9);
    ASSERT_TRUE(store->commit());
    store.reset();
    auto reopened = KeyValueStore::open(path);
    EXPECT_EQ(reopened->getInt("coins"), 9);
    EXPECT_FALSE(folder.exists("settings.db3.corrupt-2")) << "the fresh store reads back without a rescue";
}

TEST(StoreRescueNames, NeverOverwriteAnEarlierSetAsideFile)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file(storeName);
    // Number 2 is taken while 1 is free. The first rescue gets 1; the second finds 1 and 2 in use
    // and must go on to 3.
    folder.write("settings.db3.corrupt-2", "left by someone else");
    for (const char* garbage : {"first broken file, long enough to hold a database header.........................",
                                "second broken file, long enough to hold a database header........................"}) {
        // On the second round this replaces the fresh store that the first rescue left under the
        // same name.
        folder.write(storeName, garbage);
        EXPECT_NE(KeyValueStore::open(path), nullptr);
    }
    EXPECT_EQ(folder.read("settings.db3.corrupt-1").substr(0, 5), "first");
    EXPECT_EQ(folder.read("settings.db3.corrupt-2"), "left by someone else");
    EXPECT_EQ(folder.read("settings.db3.corrupt-3").substr(0, 6), "second");
}

TEST(StoreRescueLog, DamagedStoreTakesItsWriteAheadLogAlong)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file(storeName);
    {
        // A database of other tables whose last writes are still in its log, as a killed app leaves it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // In WAL mode new writes go to the -wal file beside the database and reach the main file
        // only at a checkpoint.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE items (id INTEGER); "
                                   "INSERT INTO items VALUES (1), (2)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        int keep = 1;
        // Closing the last connection normally copies the log into the main file and deletes it.
        // This setting keeps the log file and the next one stops the copying, so both files stay
        // as they would after a kill.
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    ASSERT_TRUE(folder.exists("settings.db3-wal"));
    const std::string main = folder.read(storeName);
    const std::string log = folder.read("settings.db3-wal");

    EXPECT_NE(KeyValueStore::open(path), nullptr);
    // SQLite finds a log by adding -wal to the database's name, so the suffix has to follow the
    // new name for the pair to be opened together later.
    ASSERT_TRUE(folder.exists("settings.db3.corrupt-1-wal"));
    EXPECT_EQ(folder.read("settings.db3.corrupt-1"), main);
    EXPECT_EQ(folder.read("settings.db3.corrupt-1-wal"), log);
}

TEST(StoreNumbers, NumbersThatAreNotFiniteOnDiskReadAsMissingWithOneLine)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file(storeName);
    {
        auto store = KeyValueStore::open(path);
        store->setDouble("kept", 5.0);
        ASSERT_TRUE(store->commit());
    }
    // The rows hold key, type and value as text. They are inserted directly, after the store has
    // closed, and cover double, float and a string whose value is a padded, mixed-case NaN.
    runSql(path, "INSERT INTO entries VALUES ('current_gold_1', 'double', 'nan'), ('enter_bg_time_1', 'double', "
                 "'inf'), ('tap_multiplier_1', 'float', '-inf'), ('murrow_video_1', 'string', ' NaN ')");
    testing::LogCapture log;
    auto store = KeyValueStore::open(path);
    EXPECT_EQ(log.countContaining({"not finite", "\"current_gold_1\"", "\"enter_bg_time_1\"",
                                   "\"tap_multiplier_1\"", "\"murrow_video_1\""}),
              1);
    // Together with the check above this means one line names all four keys, rather than one line
    // for each.
    EXPECT_EQ(log.lines().size(), 1u);
    for (const char* key : {"current_gold_1", "enter_bg_time_1", "tap_multiplier_1", "murrow_video_1"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->has(key));
        EXPECT_EQ(store->getDouble(key), 0.0);
        EXPECT_EQ(store->getInt(key), 0);
    }
    EXPECT_EQ(store->getDouble("kept"), 5.0);
}

/// Runs the check in a child process that cannot write the file (as another user when the test runs as root,
/// since root writes read-only files); true when the check returned true.
bool inProcessThatCannotWrite(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first, since a process that has given up root may no longer
        // change it. Status 3 reports that the switch failed, which the caller sees as false.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // Testing child > 0 first keeps a failed fork from passing -1 to waitpid, which would wait for
    // any child. A signal or a nonzero status also gives false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(StoreReadOnly, ReadOnlyFileLoadsItsValuesAndKeepsChangesInMemory)
{
    namespace fs = std::filesystem;
    constexpr fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Without the execute bits a folder cannot be entered and the store inside could not even be
    // read.
    constexpr fs::perms enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const struct {
        const char* name;
        fs::perms folder;
    } cases[] = {
        // SQLite keeps its shared-memory file beside the store where it can.
        {"in a folder open to all", fs::perms::all},
        {"in a folder that cannot be written either", readable | enterable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        ASSERT_TRUE(folder.ok());
        const std::string path = folder.file(storeName);
        {
            // The block ends the store's life, which writes both values to the file before its
            // bytes are taken and its mode is changed.
            auto store = KeyValueStore::open(path);
            store->setDouble("current_gold_1", 1234.0);
            store->setBool("first_time_welcome", true);
        }
        const std::string before = folder.read(storeName);
        fs::permissions(path, readable);
        fs::permissions(folder.path(), c.folder);
        // Failures recorded by GoogleTest in a child process are lost with it, so the checks are
        // gathered into one bool and come back as the exit status.
        EXPECT_TRUE(inProcessThatCannotWrite([&] {
            testing::LogCapture log;
            auto store = KeyValueStore::open(path);
            const bool loaded = store->getDouble("current_gold_1") == 1234.0 && store->getBool("first_time_welcome");
            store->setDouble("current_gold_1", 99.0);
            const bool kept = store->commit() && store->getDouble("current_gold_1") == 99.0;
            const bool toldOnce =
                log.countContaining({path, "progress will not be kept"}) == 1 && log.lines().size() == 1;
            return loaded && kept && toldOnce && store->path().empty();
        }));
        // The owner needs write permission on the folder again before entries in it can be
        // removed.
        fs::permissions(folder.path(), fs::perms::owner_all);
        // Equal bytes show that the 99.0 committed in the child stayed in its memory.
        EXPECT_EQ(folder.read(storeName), before);
        EXPECT_FALSE(folder.exists("settings.db3.corrupt-1"));
    }
}

} // namespace
} // namespace anvil
