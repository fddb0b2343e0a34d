// The store file across processes: what a process that dies keeps, failed commits, unwritable folders.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"

namespace anvil {
namespace {

/// Runs body in a forked child; body ends the child with _exit while its objects are alive, so nothing is
/// destroyed or committed on the way out, as with a killed app. Returns the child's exit status.
int runInChild(const std::function<void()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // A body that returns without ending the child falls through to _exit(1), so the child
        // never goes on to run the remaining tests beside the parent.
        body();
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status lies between 0 and 255, so -1 stands apart from all of them and marks a child
    // that was ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child commits one frame and then changes the store again without a commit. The parent opens
// the file only after the child has been waited for, and must find the first frame unchanged.
TEST(StoreFile, AProcessThatEndsKeepsItsCommittedFramesOnlyAndOthersReadThem)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("settings.db3");

    const int status = runInChild([&] {
        auto store = KeyValueStore::open(path);
        store->setDouble("current_gold_1", 1.5e22);
        // Thirteen digits fit a double exactly, but neither a 32-bit int nor a float, so a
        // narrower type anywhere on the way to the file would fail the equality check below.
        store->setDouble("enter_bg_time_1", 1712345678901.0);
        store->setInt("current_city", 3);
        // Status 2 tells a failed commit from a body that returned early, which gives 1.
        if (!store->commit()) ::_exit(2);
        // The uncommitted changes are an overwrite, a new key and a removal. Each has its own
        // check below: the gold is still 1.5e22, the welcome flag is absent and the city is still
        // 3.
        store->setDouble("current_gold_1", 2.5e22);
        store->setBool("first_time_welcome", true);
        store->remove("current_city");
        ::_exit(0); // before the frame's commit
    });
    ASSERT_EQ(status, 0);

    auto store = KeyValueStore::open(path);
    EXPECT_EQ(store->path(), path);
    EXPECT_EQ(store->getDouble("current_gold_1"), 1.5e22);
    EXPECT_EQ(store->getDouble("enter_bg_time_1"), 1712345678901.0);
    EXPECT_EQ(store->getInt("current_city"), 3);
    EXPECT_FALSE(store->has("first_time_welcome"));
}

TEST(StoreFile, DestroyingTheStoreCommitsWhatIsPending)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("settings.db3");
    // The store is a temporary that dies at the end of this statement, so its destructor has run
    // before the next line opens the file again. No commit is called here.
    KeyValueStore::open(path)->setInt("zibbet_price_1", 7);
    EXPECT_EQ(KeyValueStore::open(path)->getInt("zibbet_price_1"), 7);
}

TEST(StoreFile, AnEmptyFileIsAFreshStore)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // A file of zero bytes is a valid empty database to SQLite, so opening it must neither log a
    // line nor set the file aside.
    folder.write("settings.db3", "");
    testing::LogCapture log;
    auto store = KeyValueStore::open(folder.file("settings.db3"));
    EXPECT_EQ(store->path(), folder.file("settings.db3"));
    EXPECT_TRUE(log.lines().empty());
    store->setInt("a", 1);
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(folder.exists("settings.db3.corrupt-1"));
}

/// Holds the file's write lock from a second connection, as another writer would.
class WriteLock {
public:
    explicit WriteLock(const std::string& path)
    {
        sqlite3_open(path.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. If another connection holds the lock the statement fails and locked_ stays
        // false, which the test checks before relying on it.
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock()
    {
        release();
        sqlite3_close(db_);
    }
    // A copy would share db_ and close the same connection a second time.
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    [[nodiscard]] bool locked() const { return locked_; }
    void release()
    {
        // The transaction has written nothing, so rolling it back only gives up the lock. The flag
        // lets the destructor call this again after an explicit release.
        if (locked_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        locked_ = false;
    }
    /// The stored text of key as this connection sees the file, or "(none)".
    [[nodiscard]] std::string storedText(const std::string& key) const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string text = "(none)";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into the string first.
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST(StoreFile, AFailedCommitWritesNothingKeepsTheChangesAndLogsOnce)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("settings.db3");
    auto store = KeyValueStore::open(path);
    store->setInt("coins", 1);
    store->setInt("gone", 1);
    // This commit gives the file a known state, coins 1 and gone 1, to compare with while later
    // commits fail.
    ASSERT_TRUE(store->commit());

    testing::LogCapture log;
    WriteLock lock(path);
    ASSERT_TRUE(lock.locked());
    store->setInt("coins", 2);
    store->setString("name", "forge");
    store->remove("gone");
    // Two failures in a row are needed: they show that the second adds no log line, and they give
    // the count of 2 in the message after recovery.
    EXPECT_FALSE(store->commit());
    EXPECT_FALSE(store->commit());
    // One pending change for each of coins, name and gone makes 3; the failed attempts neither
    // drop nor double them.
    EXPECT_EQ(store->pendingCount(), 3u);
    EXPECT_EQ(store->getInt("coins"), 2) << "reads still see the sets";
    EXPECT_EQ(lock.storedText("coins"), "1");
    EXPECT_EQ(lock.storedText("name"), "(none)");
    EXPECT_EQ(lock.storedText("gone"), "1");
    EXPECT_EQ(log.countContaining({"could not write", path}), 1) << "one line for a run of failures";

    lock.release();
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(log.countContaining({"again after 2 failed commits"}), 1);
    // The first store is closed before the file is opened again, so the values below come from
    // disk and not from its memory.
    store.reset();

    auto reopened = KeyValueStore::open(path);
    EXPECT_EQ(reopened->getInt("coins"), 2);
    EXPECT_EQ(reopened->getString("name"), "forge");
    EXPECT_FALSE(reopened->has("gone"));
}

TEST(StoreFile, AFolderThatCannotBeWrittenKeepsTheStoreInMemory)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    folder.write("plain-file", "x");
    ::mkdir(folder.file("read-only").c_str(), 0555);
    // Root passes permission checks whatever the mode bits say, so for root the folder would be
    // writable and the read-only case is left out.
    const bool rootIgnoresModes = ::access(folder.file("read-only").c_str(), W_OK) == 0;

    struct Case {
        const char* name;
        std::string path;
    };
    std::vector<Case> cases = {
        {"below a plain file", folder.file("plain-file/settings.db3")},
        {"in a missing folder", folder.file("missing/settings.db3")},
    };
    if (!rootIgnoresModes) cases.push_back({"in a read-only folder", folder.file("read-only/settings.db3")});
    for (const Case& unwritable : cases) {
        SCOPED_TRACE(unwritable.name);
        testing::LogCapture log;
        auto store = KeyValueStore::open(unwritable.path);
        ASSERT_NE(store, nullptr);
        // An empty path is how a store reports that it has no file behind it. Commits on it still
        // succeed, so callers need no special case.
        EXPECT_EQ(store->path(), "");
        EXPECT_EQ(log.countContaining({unwritable.path, "progress will not be kept"}), 1);
        store->setInt("coins", 4);
        EXPECT_TRUE(store->commit());
        EXPECT_EQ(store->getInt("coins"), 4);
        EXPECT_NE(::access(unwritable.path.c_str(), F_OK), 0) << "no file appeared";
    }
}

TEST(StoreFile, SetsFromAnotherThreadMeetTheFrameCommitsSafely)
{
    testing::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("settings.db3");
    auto store = KeyValueStore::open(path);
    constexpr int rewards = 3000;
    std::atomic<bool> done = false;
    std::thread callbacks([&] {
        for (int i = 0; i < rewards; ++i) {
            std::string key = "reward_video_ad_";
            key += std::to_string(i);
            store->setInt(key, i);
        }
        // The flag is set after the last key, so the loop may end before that key was committed.
        // The commit after join picks up whatever remains.
        done = true;
    });
    int frame = 0;
    while (!done) {
        store->setInt("frame", ++frame);
        EXPECT_GE(store->getInt("reward_video_ad_0"), 0);
        EXPECT_TRUE(store->commit());
    }
    callbacks.join();
    EXPECT_TRUE(store->commit());
    store.reset();

    auto reopened = KeyValueStore::open(path);
    // If the thread finishes before the loop starts, frame is 0 and no such key was stored; a
    // missing int reads as 0, so the check still holds.
    EXPECT_EQ(reopened->getInt("frame"), frame);
    int kept = 0;
    for (int i = 0; i < rewards; ++i) {
        std::string key = "reward_video_ad_";
        key += std::to_string(i);
        kept += reopened->getInt(key) == i ? 1 : 0;
    }
    EXPECT_EQ(kept, rewards);
}

TEST(StoreFile, NoFileNameKeepsTheStoreInMemory)
{
    testing::LogCapture log;
    auto store = KeyValueStore::open("");
    EXPECT_EQ(store->path(), "");
    EXPECT_EQ(log.countContaining({"progress will not be kept"}), 1);
}

} // namespace
} // namespace anvil
