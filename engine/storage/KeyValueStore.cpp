// The key-value store: every value in memory, changes held until the frame's commit writes them to the file.
#include "engine/storage/KeyValueStore.h"

#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/SetAside.h"
#include "engine/storage/StoreFile.h"

namespace anvil {
namespace {

/// Entries of committed changes kept for reuse: more than a frame of steady play sets.
constexpr std::size_t kSpareChanges = 64;

// Each set or remove changes values_, which reads are served from, and pending_, which commit()
// hands to the file. Both change under one hold of mutex_, so they cannot drift apart. A null
// file_ makes this a store in memory.
class CachedStore final : public KeyValueStore {
public:
    CachedStore(std::unique_ptr<StoreFile> file, StoreEntries entries)
        : file_(std::move(file)), values_(std::move(entries))
    {
    }

    // The members are destroyed after this body has run, so the file is still open for the last
    // write.
    ~CachedStore() override { commit(); }

    CachedStore(const CachedStore&) = delete;
    CachedStore& operator=(const CachedStore&) = delete;

    // Each getter names the value for a missing key and the conversion to apply; read() does the
    // lookup and the locking.
    [[nodiscard]] bool getBool(std::string_view key) const override { return read(key, false, &StoredValue::asBool); }
    [[nodiscard]] int getInt(std::string_view key) const override { return read(key, 0, &StoredValue::asInt); }
    [[nodiscard]] float getFloat(std::string_view key) const override { return read(key, 0.0f, &StoredValue::asFloat); }
    [[nodiscard]] double getDouble(std::string_view key) const override
    {
        return read(key, 0.0, &StoredValue::asDouble);
    }
    [[nodiscard]] std::string getString(std::string_view key) const override
    {
        return read(key, std::string(), &StoredValue::asString);
    }
    [[nodiscard]] bool has(std::string_view key) const override
    {
        const std::lock_guard lock(mutex_);
        return values_.contains(key);
    }

    void setBool(std::string_view key, bool value) override { put(key, StoredValue::ofBool(value)); }
    void setInt(std::string_view key, int value) override { put(key, StoredValue::ofInt(value)); }
    void setFloat(std::string_view key, float value) override { put(key, StoredValue::ofFloat(value)); }
    void setDouble(std::string_view key, double value) override { put(key, StoredValue::ofDouble(value)); }
    void setString(std::string_view key, const std::string& value) override { put(key, StoredValue::ofString(value)); }

    void remove(std::string_view key) override
    {
        const std::lock_guard lock(mutex_);
        // Erasing through the iterator avoids building a std::string from key, which map::erase by
        // key would need before C++23.
        if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
        // Held even when the key is not in values_: a stored number that was not finite is left
        // out on loading, yet its row still has to be deleted from the file.
        holdChange(key, std::nullopt);
    }

    // The lock is held through the file write, so a set from another thread waits and lands in the
    // next commit. On failure pending_ is left whole for another try, with later sets merged into
    // it.
    bool commit() override
    {
        const std::lock_guard lock(mutex_);
        if (pending_.empty()) return true;
        // Without a file there is nothing to write, and the changes are simply dropped from
        // pending_; values_ already has them.
        if (file_ && !writePending()) return false;
        keepForReuse();
        return true;
    }

    [[nodiscard]] std::size_t pendingCount() const override
    {
        const std::lock_guard lock(mutex_);
        return pending_.size();
    }
    [[nodiscard]] std::string path() const override { return file_ ? file_->path() : std::string(); }

private:
    // Converts while the lock is held, because the found value could be replaced or erased by
    // another thread once it is released. The result is returned by value for the same reason.
    template <class Value>
    [[nodiscard]] Value read(std::string_view key, Value missing, Value (StoredValue::*as)() const) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        return found == values_.end() ? missing : (found->second.*as)();
    }

    void put(std::string_view key, StoredValue value)
    {
        // A number that is not finite is no value to keep: the key reads as missing, now and after a restart.
        if (value.isNotFiniteNumber() && value.type() != StoredValue::Type::String) {
            // Must come before the lock below: remove() takes mutex_ itself, and a std::mutex
            // cannot be locked twice by one thread.
            remove(key);
            return;
        }
        const std::lock_guard lock(mutex_);
        // Copies the value here because holdChange() takes it over afterwards; the key is only
        // turned into a std::string when it is new.
        if (const auto found = values_.find(key); found != values_.end()) found->second = value;
        else values_.emplace(key, value);
        holdChange(key, std::move(value));
    }

    /// Sets the pending change of key, in an entry kept from an earlier commit where there is one: the keys
    /// saved every second then cost no allocation.
    void holdChange(std::string_view key, std::optional<StoredValue> change)
    {
        // The caller must hold mutex_. A later change replaces the earlier one, so setting a key
        // to 1, 2 and 3 within a frame writes one row, with 3.
        if (const auto found = pending_.find(key); found != pending_.end()) {
            found->second = std::move(change);
            return;
        }
        if (spare_.empty()) {
            pending_.emplace(key, std::move(change));
            return;
        }
        StoreChanges::node_type entry = std::move(spare_.back());
        spare_.pop_back();
        // A node taken out of the map lets its key be changed, and assign() can reuse the string's
        // old buffer. The insert below cannot meet a duplicate, since the lookup above found none.
        entry.key().assign(key);
        entry.mapped() = std::move(change);
        pending_.insert(std::move(entry));
    }

    /// Empties the pending changes, keeping up to kSpareChanges of their entries for the next ones.
    void keepForReuse()
    {
        while (!pending_.empty()) {
            // extract() unlinks the entry without freeing it. With no spares yet, 70 changes leave
            // 64 kept, and the other 6 are freed as the loop goes on.
            StoreChanges::node_type entry = pending_.extract(pending_.begin());
            if (spare_.size() < kSpareChanges) spare_.push_back(std::move(entry));
        }
    }

    // A failing file fails every frame: the first failure of a run is logged, and the recovery.
    bool writePending()
    {
        std::string error;
        if (!file_->write(pending_, error)) {
            // Counts every failure but logs at zero only: three failed commits in a row give one
            // line, and the next success reports 3 and resets the count.
            if (failedCommits_++ == 0) {
                log("KeyValueStore: could not write %zu changes to %s (%s); they stay pending and are tried again "
                    "at the next commit",
                    pending_.size(), file_->path().c_str(), error.c_str());
            }
            return false;
        }
        if (failedCommits_ > 0) {
            log("KeyValueStore: wrote %s again after %d failed commits", file_->path().c_str(), failedCommits_);
            failedCommits_ = 0;
        }
        return true;
    }

    // Service callbacks may set keys on their own threads while the main thread reads and commits.
    mutable std::mutex mutex_;
    // Null for a store in memory, including one filled from a read-only file.
    std::unique_ptr<StoreFile> file_;
    StoreEntries values_;
    // The last change of each key since the last successful commit; an empty optional stands for a
    // removal.
    StoreChanges pending_;
    std::vector<StoreChanges::node_type> spare_; ///< emptied entries of pending_, to be filled again
    int failedCommits_ = 0;
};

void logNotFinite(const std::string& path, const std::vector<std::string>& keys)
{
    if (keys.empty()) return;
    std::string names;
    // Puts each key in quotes with a comma between them, so keys a and b read as "a", "b".
    for (const std::string& key : keys) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    log("KeyValueStore: %s holds %zu numbers that are not finite; they read as missing: %s", path.c_str(), keys.size(),
        names.c_str());
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory()
{
    return std::make_unique<CachedStore>(nullptr, StoreEntries{});
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path)
{
    if (path.empty()) {
        log("KeyValueStore: no store file given; keeping values in memory, progress will not be kept");
        return inMemory();
    }
    StoreFile::Opened opened = StoreFile::open(path);
    if (opened.status == StoreFile::Status::NotAStore) {
        // The failed open has already closed its connection, so SQLite no longer holds the file
        // when it is moved.
        const auto aside = setAsideFile(path);
        if (!aside) {
            log("KeyValueStore: %s cannot be read as a store (%s) and could not be moved aside, so it is left as it "
                "is; keeping values in memory, progress will not be kept",
                path.c_str(), opened.reason.c_str());
            return inMemory();
        }
        log("KeyValueStore: %s could not be read as a store (%s); moved it to %s and started a fresh store",
            path.c_str(), opened.reason.c_str(), aside->c_str());
        // The path is free now, so this creates a new file. Its outcome goes through the same
        // checks below, and a second failure of any kind ends in memory rather than in another
        // move.
        opened = StoreFile::open(path);
    }
    logNotFinite(path, opened.notFinite);
    if (opened.status == StoreFile::Status::ReadOnly) {
        log("KeyValueStore: %s can be read but not written; its values are loaded and changes are kept in memory: "
            "progress will not be kept",
            path.c_str());
        // The null file makes commits succeed without writing, so the loaded values can be changed
        // for this run only.
        return std::make_unique<CachedStore>(nullptr, std::move(opened.entries));
    }
    if (opened.status != StoreFile::Status::Ready) {
        log("KeyValueStore: cannot keep the store in %s (%s); keeping values in memory, progress will not be kept",
            path.c_str(), opened.reason.c_str());
        return inMemory();
    }
    return std::make_unique<CachedStore>(std::move(opened.file), std::move(opened.entries));
}

} // namespace anvil
