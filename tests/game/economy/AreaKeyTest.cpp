// Per-area store keys: the key text, "_" and the area's id, however long the key.
#include "game/economy/AreaKey.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

TEST(AreaKey, IsTheKeyAnUnderscoreAndTheAreaId)
{
    const std::string longKey(60, 'k');
    const std::pair<AreaKey, std::string> cases[] = {
        {AreaKey("current_gold", 3), "current_gold_3"},
        {AreaKey("murrow_friend_delay", 7), "murrow_friend_delay_7"},
        {AreaKey("", 1), "_1"},
        {AreaKey("a", 2147483647), "a_2147483647"},
        {AreaKey(std::string(36, 'k'), -2147483647 - 1), std::string(36, 'k') + "_-2147483648"}, // fills the room
        {AreaKey(longKey, 12), longKey + "_12"},
    };
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(key.view(), text);
        // A copy has its own text: it outlives the key it was copied from.
        auto original = std::make_unique<AreaKey>(key);
        const AreaKey copy = *original;
        original.reset();
        EXPECT_EQ(copy.str(), text);
    }
}

} // namespace
