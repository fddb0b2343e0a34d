// The game's save: typed keys and values, served from memory, kept durable in SQLite.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace anvil {

/// Typed get/set of bool, int, float, double and string. A key never written reads false, 0, 0.0 or "".
/// Sets are held until commit(), which the director calls at the end of every frame and which the app
/// calls on going to the background and on exit: the sets of one frame land together or not at all.
/// Reads come from memory and see every set at once. A value read as another type than it was written
/// converts (an int reads as a double, a double read as an int truncates, text is parsed and text that is
/// no number reads the default). Finite floats and doubles come back bit for bit; setting one that is not
/// finite (NaN, an infinity) removes the key, so it reads as missing. Destroying a store commits
/// what is still pending.
class KeyValueStore {
public:
    /// Opens (or creates) the store file. A file that cannot be read as a store is moved aside (to
    /// path + ".corrupt-N", never over an earlier one) with a log line naming both files, and a fresh store
    /// starts. A file that can be read but not written gives its values to a store in memory, with a log
    /// line. Falls back to an empty store in memory, with a log line, if the file cannot be used at all.
    /// Stored numbers that are not finite ("nan", "inf") read as missing, named in one log line.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);
    /// A store that keeps nothing on disk (tests, or when the writable folder is unusable).
    static std::unique_ptr<KeyValueStore> inMemory();

    virtual ~KeyValueStore() = default;

    [[nodiscard]] virtual bool getBool(std::string_view key) const = 0;
    [[nodiscard]] virtual int getInt(std::string_view key) const = 0;
    [[nodiscard]] virtual float getFloat(std::string_view key) const = 0;
    [[nodiscard]] virtual double getDouble(std::string_view key) const = 0;
    [[nodiscard]] virtual std::string getString(std::string_view key) const = 0;
    [[nodiscard]] virtual bool has(std::string_view key) const = 0;

    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setDouble(std::string_view key, double value) = 0;
    virtual void setString(std::string_view key, const std::string& value) = 0;
    virtual void remove(std::string_view key) = 0;

    /// Writes every pending change (the last set or remove of each key) in one transaction. Returns false
    /// if the write failed: nothing of it landed, the changes stay pending and a log line tells why.
    virtual bool commit() = 0;
    [[nodiscard]] virtual std::size_t pendingCount() const = 0;
    /// The file behind the store, empty for a store in memory.
    [[nodiscard]] virtual std::string path() const = 0;
};

} // namespace anvil
