// What any key-value store promises: defaults, exact values, conversions, and how pending changes add up.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TempFolder.h"

namespace anvil {
namespace {

// Holds two kinds of store, one in memory and one in a file, to the same promises by running the
// same tests on both. A test writes through the store, checks what it reads at once, then calls
// restart(), which commits and, for a file, closes and reopens it, and checks the same reads
// again. Changes are pending until commit(), one per key. References from store() or restart()
// must not be used after a later restart(), since the file store behind them is destroyed.
enum class StoreKind { Memory, File };

// Built by appending: GCC 12 warns falsely about "text" + std::to_string(n) in optimised builds.
std::string numbered(char prefix, std::size_t number)
{
    // For example, 'd' and 12 give "d12".
    std::string key(1, prefix);
    key += std::to_string(number);
    return key;
}

/// Runs each case on a store in memory and on a store file that is reopened in place of a restart.
class StoreValues : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so tests can use store() without
        // checking it.
        ASSERT_TRUE(folder_.ok());
        store_ = make();
        ASSERT_NE(store_, nullptr);
    }

    // The path is the same on each call, which is what lets a second call find what the first
    // store wrote.
    std::unique_ptr<KeyValueStore> make() const
    {
        return GetParam() == StoreKind::Memory ? KeyValueStore::inMemory()
                                               : KeyValueStore::open(folder_.file("settings.db3"));
    }

    /// Commits, then for a file closes it and opens it again: what the next run of the app reads.
    KeyValueStore& restart()
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(store_->commit());
        if (GetParam() == StoreKind::File) {
            // The old store must be gone before make() runs; a plain assignment would open the
            // file a second time while the first store still held it.
            store_.reset();
            store_ = make();
        }
        // In memory this is the same object as before, merely committed, as its values have
        // nowhere else to live.
        return *store_;
    }

    KeyValueStore& store() { return *store_; }

private:
    // Declared before the store so that it is destroyed after it: the file is closed before its
    // folder goes.
    testing::TempFolder folder_;
    std::unique_ptr<KeyValueStore> store_;
};

// The lambda gives the test names a readable ending, Memory or File, in place of an index.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreValues, ::testing::Values(StoreKind::Memory, StoreKind::File),
                         [](const auto& kind) { return kind.param == StoreKind::Memory ? "Memory" : "File"; });

TEST_P(StoreValues, KeysNeverWrittenReadTheDefaults)
{
    const auto expectDefaults = [](const KeyValueStore& reader) {
        EXPECT_FALSE(reader.has("never"));
        EXPECT_FALSE(reader.getBool("never"));
        EXPECT_EQ(reader.getInt("never"), 0);
        // Compared as bits because -0.0 == 0.0 holds: a default of negative zero would pass a
        // plain comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reader.getFloat("never")), std::bit_cast<std::uint32_t>(0.0f));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reader.getDouble("never")), std::bit_cast<std::uint64_t>(0.0));
        EXPECT_EQ(reader.getString("never"), "");
    };
    // Another key is written so that the defaults are read from a store that has content, and from
    // a file that was really committed.
    store().setInt("written", 5);
    expectDefaults(store());
    expectDefaults(restart());
}

TEST_P(StoreValues, DoublesComeBackBitForBit)
{
    // Chosen to break a store that goes through short text or a narrower type: values needing 17
    // digits, whole numbers beyond int, negative zero, the smallest subnormal 5e-324 and the
    // largest one just below min(), and both ends of the range.
    const double values[] = {
        1.7e12, 1712345678901.0, 1e22, 1.2345678901234567e22, 9.999999999999999e22, 3.5e25, 1e300,
        -0.0, 0.1, 1.0 / 3.0, 5e-324, 2.2250738585072009e-308,
        std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
    };
    for (std::size_t i = 0; i < std::size(values); ++i) store().setDouble(numbered('d', i), values[i]);
    KeyValueStore& reopened = restart();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // The bit patterns are compared, so a lost sign on zero or a last digit off by one step
        // shows up.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reopened.getDouble(numbered('d', i))),
                  std::bit_cast<std::uint64_t>(values[i]))
            << "value " << values[i];
    }
}

TEST_P(StoreValues, FloatsIntsBoolsAndTextComeBackExactly)
{
    // 1e-45f rounds to the smallest positive float, and 16777216 is 2 to the power of 24, where
    // floats stop holding each whole number.
    const float floats[] = {13.5999994f, 0.1f, 1.2f, 1e-45f, std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(), -0.0f, 16777216.0f};
    const int ints[] = {0, -1, 30, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The zero byte needs the explicit length 3. "100" must stay text though it looks like a
    // number, and the quotes and SQL words must be kept as plain data.
    const std::string texts[] = {"", "en", "Schmiede \xe2\x9a\x92 H\xc3\xb6hle", std::string("a\0b", 3),
                                 "'; DROP TABLE entries; --", "100", std::string(100000, 'x')};
    for (std::size_t i = 0; i < std::size(floats); ++i) store().setFloat(numbered('f', i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) store().setInt(numbered('i', i), ints[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i) store().setString(numbered('s', i), texts[i]);
    store().setBool("yes", true);
    store().setBool("no", false);
    // The empty string is a key like others, not a sign for "no key".
    store().setString("", "empty key");
    store().setString("key with 'quotes' and \"more\"", "quoted");

    KeyValueStore& reopened = restart();
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.getFloat(numbered('f', i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "value " << floats[i];
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(reopened.getInt(numbered('i', i)), ints[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(reopened.getString(numbered('s', i)), texts[i]);
    EXPECT_TRUE(reopened.getBool("yes"));
    EXPECT_FALSE(reopened.getBool("no"));
    // A stored false reads the same as the default, so has() is what tells the two apart.
    EXPECT_TRUE(reopened.has("no"));
    EXPECT_EQ(reopened.getString(""), "empty key");
    EXPECT_EQ(reopened.getString("key with 'quotes' and \"more\""), "quoted");
}

TEST_P(StoreValues, NumbersThatAreNotFiniteReadAsMissing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    store().setDouble("kept", 5.0);
    for (const double value : {nan, inf, -inf}) {
        SCOPED_TRACE(value);
        // A good value first, so that the next line must take it away: setting a number that is
        // not finite acts like a removal, not like a call that is ignored.
        store().setDouble("d", 1.0);
        store().setDouble("d", value);
        store().setFloat("f", static_cast<float>(value));
        const auto expectMissing = [](const KeyValueStore& reader) {
            EXPECT_FALSE(reader.has("d"));
            EXPECT_FALSE(reader.has("f"));
            EXPECT_EQ(reader.getDouble("d"), 0.0);
            EXPECT_EQ(reader.getFloat("f"), 0.0f);
            EXPECT_EQ(reader.getInt("d"), 0);
            // The removal touches its own key alone; this neighbour lasts through all three
            // rounds.
            EXPECT_EQ(reader.getDouble("kept"), 5.0);
        };
        expectMissing(store());
        expectMissing(restart());
    }
}

// One way of writing the key "k" and what the five getters must then return for it.
struct Conversion {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    bool asBool;
    int asInt;
    float asFloat;
    double asDouble;
    std::string asString;
};

TEST_P(StoreValues, ReadingAnotherTypeConverts)
{
    const int maxInt = std::numeric_limits<int>::max();
    const int minInt = std::numeric_limits<int>::min();
    // Going to int cuts towards zero (3.99 gives 3, -3.99 gives -3) and stops at the ends of the
    // range, so 1.7e12 gives the largest int. A double too big for a float becomes infinity. Text
    // counts as a number if the whole of it is one, spaces around it aside: " 8 " gives 8, "12abc"
    // gives 0. The text "true" is true as a bool but 0 as a number, while a stored true gives 1.
    const Conversion cases[] = {
        {"int", [](auto& s) { s.setInt("k", 42); }, true, 42, 42.0f, 42.0, "42"},
        {"zero int", [](auto& s) { s.setInt("k", 0); }, false, 0, 0.0f, 0.0, "0"},
        {"negative int", [](auto& s) { s.setInt("k", -7); }, true, -7, -7.0f, -7.0, "-7"},
        {"double", [](auto& s) { s.setDouble("k", 3.99); }, true, 3, 3.99f, 3.99, "3.99"},
        {"negative double", [](auto& s) { s.setDouble("k", -3.99); }, true, -3, -3.99f, -3.99, "-3.99"},
        {"ms time", [](auto& s) { s.setDouble("k", 1.7e12); }, true, maxInt, 1.7e12f, 1.7e12, "1.7e+12"},
        {"coins", [](auto& s) { s.setDouble("k", -1e22); }, true, minInt, -1e22f, -1e22, "-1e+22"},
        {"huge double", [](auto& s) { s.setDouble("k", 1e300); }, true, maxInt,
         std::numeric_limits<float>::infinity(), 1e300, "1e+300"},
        {"float", [](auto& s) { s.setFloat("k", 13.5999994f); }, true, 13, 13.5999994f,
         static_cast<double>(13.5999994f), "13.599999"},
        {"bool", [](auto& s) { s.setBool("k", true); }, true, 1, 1.0f, 1.0, "true"},
        {"false", [](auto& s) { s.setBool("k", false); }, false, 0, 0.0f, 0.0, "false"},
        {"text of an int", [](auto& s) { s.setString("k", "12"); }, true, 12, 12.0f, 12.0, "12"},
        {"text of a fraction", [](auto& s) { s.setString("k", "3.75"); }, true, 3, 3.75f, 3.75, "3.75"},
        {"text with spaces", [](auto& s) { s.setString("k", " 8 "); }, true, 8, 8.0f, 8.0, " 8 "},
        {"text in exponent form", [](auto& s) { s.setString("k", "1e3"); }, true, 1000, 1000.0f, 1000.0, "1e3"},
        {"text beyond int", [](auto& s) { s.setString("k", "99999999999"); }, true, maxInt, 99999999999.0f,
         99999999999.0, "99999999999"},
        {"text true", [](auto& s) { s.setString("k", "true"); }, true, 0, 0.0f, 0.0, "true"},
        {"words", [](auto& s) { s.setString("k", "abc"); }, false, 0, 0.0f, 0.0, "abc"},
        {"number then words", [](auto& s) { s.setString("k", "12abc"); }, false, 0, 0.0f, 0.0, "12abc"},
        {"empty text", [](auto& s) { s.setString("k", ""); }, false, 0, 0.0f, 0.0, ""},
    };
    for (const Conversion& conversion : cases) {
        SCOPED_TRACE(conversion.name);
        // Used before and after the restart, so a value still pending and one read back from the
        // file must convert alike.
        const auto expectReads = [&](const KeyValueStore& reader) {
            EXPECT_EQ(reader.getBool("k"), conversion.asBool);
            EXPECT_EQ(reader.getInt("k"), conversion.asInt);
            EXPECT_EQ(reader.getFloat("k"), conversion.asFloat);
            EXPECT_EQ(reader.getDouble("k"), conversion.asDouble);
            EXPECT_EQ(reader.getString("k"), conversion.asString);
        };
        // Each case overwrites the same key, often with another type, so nothing of the type
        // before may remain.
        conversion.write(store());
        expectReads(store());
        expectReads(restart());
    }
}

TEST_P(StoreValues, ReadsSeeSetsAtOnceAndEachKeyIsPendingOnce)
{
    store().setInt("coins", 1);
    store().setInt("coins", 2);
    store().setString("name", "forge");
    EXPECT_EQ(store().getInt("coins"), 2);
    EXPECT_EQ(store().getString("name"), "forge");
    // Three sets on two keys: the second value for "coins" takes the place of the first instead of
    // queueing behind it.
    EXPECT_EQ(store().pendingCount(), 2u);
    EXPECT_TRUE(store().commit());
    EXPECT_EQ(store().pendingCount(), 0u);
    EXPECT_TRUE(store().commit()) << "a frame with nothing to write";
    EXPECT_EQ(store().getInt("coins"), 2);
}

TEST_P(StoreValues, TheLastChangeOfEachKeyWins)
{
    store().setInt("removed", 1);
    store().setInt("replaced", 1);
    store().setInt("retyped", 5);
    // Committed first, so that the changes below meet stored values and not just pending ones.
    ASSERT_TRUE(store().commit());

    store().remove("removed");
    store().setInt("replaced", 2);
    store().setInt("replaced", 3);
    store().setString("retyped", "five");
    store().setInt("set then removed", 1);
    // Still counted as pending although the key was not stored before: a removal is an entry of
    // its own.
    store().remove("set then removed");
    store().remove("removed then set");
    store().setDouble("removed then set", 2.5);
    EXPECT_FALSE(store().has("removed"));
    // Nine calls, five keys: the count follows the keys, not the calls.
    EXPECT_EQ(store().pendingCount(), 5u);

    KeyValueStore& reopened = restart();
    EXPECT_FALSE(reopened.has("removed"));
    EXPECT_EQ(reopened.getInt("removed"), 0);
    EXPECT_EQ(reopened.getInt("replaced"), 3);
    EXPECT_EQ(reopened.getString("retyped"), "five");
    // "five" is not a number, so 0 is right; 5 would mean the old value was still there under the
    // new type.
    EXPECT_EQ(reopened.getInt("retyped"), 0);
    EXPECT_FALSE(reopened.has("set then removed"));
    EXPECT_EQ(reopened.getDouble("removed then set"), 2.5);
}

TEST_P(StoreValues, FramesOfChangesLandAsSetWhateverKeysTheFramesBeforeUsed)
{
    // Keys as views into one text, not ended where the key ends: short ones, long ones, one the prefix of another.
    const std::string text = "coins|collected_gold_of_the_second_area|collected_gold|x|murrow_friend_delay_7";
    std::vector<std::string_view> keys;
    // Cuts the text at the bars. After the last one find() gives npos, which substr() takes as "to
    // the end", and the loop then stops.
    for (std::size_t start = 0, bar = 0; bar != std::string::npos; start = bar + 1) {
        bar = text.find('|', start);
        keys.push_back(std::string_view(text).substr(start, bar == std::string::npos ? bar : bar - start));
    }
    // std::less<> allows find() with a string_view below, without building a string.
    std::map<std::string, int, std::less<>> expected;
    for (int frame = 0; frame < 12; ++frame) {
        // Each frame sets or removes a different run of keys, so their entries change hands between keys.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Steps of 3 around 5 keys reach each key once per frame, in shifting order: 0, 3, 1,
            // 4, 2 in frame 0 and 1, 4, 2, 0, 3 in frame 1.
            const std::size_t pick = (i * 3 + static_cast<std::size_t>(frame)) % keys.size();
            // The sum of frame and i picks removal, set or no change. In frame 0, i = 3 removes
            // key 4, i = 0 leaves key 0 alone, and i = 1, 2 and 4 set keys 3, 1 and 2 to 1, 2 and
            // 4. The map gets the same changes.
            if ((frame + static_cast<int>(i)) % 4 == 3) {
                store().remove(keys[pick]);
                expected.erase(std::string(keys[pick]));
            } else if ((frame + static_cast<int>(i)) % 3 != 0) {
                store().setInt(keys[pick], frame * 10 + static_cast<int>(i));
                expected[std::string(keys[pick])] = frame * 10 + static_cast<int>(i);
            }
        }
        // Committing inside the loop makes each frame start with nothing pending, so entries left
        // from earlier frames are used again for other keys.
        ASSERT_TRUE(store().commit()) << frame;
        EXPECT_EQ(store().pendingCount(), 0u) << frame;
    }

    KeyValueStore& reopened = restart();
    for (const std::string_view key : keys) {
        const auto found = expected.find(key);
        // Checks absence too: a key removed last must not come back with a value from an earlier
        // frame.
        EXPECT_EQ(reopened.has(key), found != expected.end()) << key;
        if (found != expected.end()) {
            EXPECT_EQ(reopened.getInt(key), found->second) << key;
        }
    }
}

TEST(StoreInMemory, HasNoFileAndCommitsAlways)
{
    auto store = KeyValueStore::inMemory();
    EXPECT_EQ(store->path(), "");
    store->setBool("flag", true);
    EXPECT_EQ(store->pendingCount(), 1u);
    // With no file to write, commit() still has work to do: it clears the pending count and keeps
    // the value.
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_TRUE(store->getBool("flag"));
}

} // namespace
} // namespace anvil
