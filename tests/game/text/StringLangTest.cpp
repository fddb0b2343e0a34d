// Tests of the text table: its slots byte for byte, the empty slots, the language name and the translations.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

// Loads a text table under a language code and checks what it then returns, from single strings up
// to a digest over the content. Fixture tests use one table that is filled before the test body
// runs; the tests outside the fixture build their own, because they need it unfilled or under
// another code. Slot 0 holds the code itself, so the digest and the comparison between codes start
// at slot 1.
class StringLangTest : public testing::Test {
protected:
    // A new fixture object is made for each test, so init runs on an untouched table and no test
    // sees another's changes.
    void SetUp() override { english.init("en"); }

    StringLang english;
};

// Valid slots run from 0 to 157. Slot 158 is the first one past the end, and it gives an empty
// text just as a far larger number does.
TEST_F(StringLangTest, HoldsExactly158SlotsWithTheCodeInSlotZero) {
    EXPECT_EQ(StringLang::kSlotCount, 158u);
    EXPECT_EQ(english.getText(0), "en");
    EXPECT_EQ(english.getLangCode(), "en");
    EXPECT_EQ(english.getText(157), "Congratulations!!\nYour Meat Fire has been upgraded from Lv. 2 to Lv. 3!");
    EXPECT_EQ(english.getText(158), "");
    EXPECT_EQ(english.getText(100000), "");
}

TEST_F(StringLangTest, LeavesOnlyTheUnusedSlotsEmpty) {
    const std::set<std::size_t> emptySlots = {1, 9, 21, 22, 122, 123, 124, 125, 126, 127, 128, 129, 130};
    for (std::size_t slot = 0; slot < StringLang::kSlotCount; ++slot) {
        // Comparing the two conditions checks both directions: a listed slot that gained a text
        // fails, and so does an unlisted slot that lost its own.
        EXPECT_EQ(english.getText(slot).empty(), emptySlots.count(slot) == 1) << "slot " << slot;
    }
}

// Every text with a terminator behind it, hashed with 64-bit FNV-1a; the digest and the byte count were
// taken from the reference text list, so any changed, lost or moved byte in slots 1 to 157 shows here.
TEST_F(StringLangTest, MatchesTheReferenceTextsByteForByte) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::size_t bytes = 0;
    for (std::size_t slot = 1; slot < StringLang::kSlotCount; ++slot) {
        const std::string& text = english.getText(slot);
        bytes += text.size();
        // The loop runs one step past the last character to hash the terminator as well. Without
        // it, "ab" followed by "c" would give the same digest as "a" followed by "bc", and a byte
        // moved between neighbouring slots would go unseen.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed,
            // which would flip the upper bits of the hash and make the digest depend on the
            // platform.
            hash ^= static_cast<unsigned char>(i < text.size() ? text[i] : '\0');
            hash *= 0x100000001b3ULL;
        }
    }
    // The count adds text lengths only, so the 157 terminators that go into the hash are not part
    // of it.
    EXPECT_EQ(bytes, 8556u);
    EXPECT_EQ(hash, 0x7a4511e456c7615bULL);
}

struct SlotCase {
    std::size_t slot;
    const char* text;
};

TEST_F(StringLangTest, KeepsQuotesLineBreaksBlanksAndTypos) {
    const SlotCase cases[] = {
        {2, "The Little Girl will come and buy your 1 weapons every 3 seconds. Summon for 10 M coins?"},
        {3, "The Eggshell Boy will come and buy your 4 weapons every 10 seconds. Summon for 25M coins?"},
        {10, "WELCOME"},
        {15, "You have shipped %s Weapons from Dino Shipping Service.\n\nYou make %s of coins!\n\n"
             "Your Dino Shipping Service are shipping Weapons for the next %s hours."},
        {17, "Use Dino Shipping to sell one Weapon every 5 seconds! Starts selling weapons using "
             "\"Dino Shipping\" for 500 K coins?"},
        {19, "OK"},
        {20, "Buy"},
        {31, "Area"},
        {35, "Area"},
        {45, "Total Coins: "},
        {46, "Skull Multiplier: "},
        {47, "Auto visit time: "},
        {48, "Blacksmith's Friends auto visit time: "},
        {49, "Weapon/min Record: "},
        {50, "Warrior Types: "},
        {55, "Reduce auto visit time by "},
        {56, "Weapon price + "},
        {58, "Buy"},
        {69, "Ooopsss..."},
        {71, "Awwwww.."},
        {79, "Yay! You have send %s zibbets to the\n space and make total sales of %s coins!"},
        {84, "Summon warriors to visit %s and buy your weapons by watching this short video ads! You can only "
             "summon 10 times per day. Remaining time: %d"},
        {86, "Congrats! You're got \"%s\" warriors visit for every single tap in %s minute!"},
        {88, "Congratulations!\nYou've invited %s \"%s\"\nwarriors & collected %s coins!"},
        {98, "This Skull will be able to increase the number of Weapons purcharsed by normal warrior by 1.1 pieces!"
             "\n\nUpgrade your Skull for 200 B coins?"},
        {101, "Increase the number of Weaponss purcharsed by normal warriors by 1.1 pieces using this Skull!\n\n"
              "Upgrade your Skull for 8 P coins?"},
        {113, "Make the warriors come 0.1 second faster by upgrading your cave!\n\nUpgrade your cave only for 45 K coins?"},
        {121, "Congratulations!!\nYour Cave has been upgraded from Lv. 3 to Lv. 4!"},
        {131, "This item will also brings Blacksmith's Friend to come automatically every 59.9 seconds! "
              "Blacksmith's Friends are very generous and will buy Weapons 10x more than normal warriors.\n"
              "Purchase Signpost only for 1 M coins?"},
        {142, "Congratulations!!\nYou got Tree!"},
        {152, "Make Blacksmith's friends come 0.3s second faster by upgrading your Meat Fire only for 12 B coins! "
              "Upgrade your Meat Fire?"},
    };
    for (const SlotCase& c : cases) {
        EXPECT_EQ(english.getText(c.slot), c.text) << "slot " << c.slot;
        // The index operator must give the same text as getText, so each case reads its slot both
        // ways.
        EXPECT_EQ(english[c.slot], c.text) << "slot " << c.slot;
    }
}

TEST_F(StringLangTest, AnyCodeGivesTheSameTextsAndOnlySlotZeroDiffers) {
    for (const char* code : {"indo", "", "fr"}) {
        StringLang other;
        other.init(code);
        EXPECT_EQ(other.getText(0), code);
        for (std::size_t slot = 1; slot < StringLang::kSlotCount; ++slot) {
            EXPECT_EQ(other.getText(slot), english.getText(slot)) << "code \"" << code << "\" slot " << slot;
        }
    }
}

// No init call happens here. The constant table also shows that both getters can be used on a
// const object.
TEST(StringLangBeforeInit, HasOnlyEmptySlots) {
    const StringLang table;
    for (std::size_t slot = 0; slot < StringLang::kSlotCount; ++slot) {
        EXPECT_EQ(table.getText(slot), "") << "slot " << slot;
    }
    EXPECT_EQ(table.getCurrentLangName(), "English");
}

// The match is exact and respects case: of these codes only "indo" gives Indonesia, while "id" and
// "INDO" fall back to English.
TEST(StringLangName, NamesIndonesianAndCallsEverythingElseEnglish) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"en", "English"}, {"indo", "Indonesia"}, {"id", "English"}, {"", "English"}, {"INDO", "English"}};
    for (const auto& c : cases) {
        StringLang table;
        table.init(c.code);
        EXPECT_EQ(table.getCurrentLangName(), c.name) << "code \"" << c.code << "\"";
    }
}

TEST_F(StringLangTest, TranslationsReturnTheirArgumentUnchanged) {
    for (const std::string& text : {std::string{}, std::string{"buy"}, std::string{"Weapons"}, std::string{"sec"},
                                   std::string{"Meat Fire\n\"Lv. 2\" \t "}, english.getText(8)}) {
        EXPECT_EQ(english.translate(text), text);
        EXPECT_EQ(english.translateWord(text), text);
        EXPECT_EQ(english.translateItemName(text), text);
    }
}

TEST(ReplaceAll, LeavesTheTextUnchanged) {
    std::string text = "Area 1 and Area 1";
    replaceAll(text, "1", "2");
    EXPECT_EQ(text, "Area 1 and Area 1");
}

TEST_F(StringLangTest, CoinMerchantWelcomePrintsASinglePercentSign) {
    // The stored pattern goes through the formatter, which fills in the area name and turns a
    // doubled percent sign into a single one. A text shown without that step would keep both
    // signs.
    const std::string message = Util::string_format(english.getText(44), "Stone Valley");
    EXPECT_NE(message.find("from Stone Valley to other area"), std::string::npos) << message;
    EXPECT_NE(message.find("charge you 10% from total"), std::string::npos) << message;
    EXPECT_EQ(message.find("%%"), std::string::npos);
}

} // namespace
