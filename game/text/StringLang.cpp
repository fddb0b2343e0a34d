// The game's table of display texts: the fixed English texts by slot, and the identity translations.
#include "game/text/StringLang.h"

#include <utility>

namespace {

// One entry per slot; nullptr marks the slots that stay empty (slot 0 is the language code).
constexpr std::array<const char*, StringLang::kSlotCount> kEnglishTexts = {
    /*   0 */ nullptr,
    /*   1 */ nullptr,
    /*   2 */ "The Little Girl will come and buy your 1 weapons every 3 seconds. Summon for 10 M coins?",
    /*   3 */ "The Eggshell Boy will come and buy your 4 weapons every 10 seconds. Summon for 25M coins?",
    /*   4 */ "The Cool Face Guy will come and buy your 16 weapons every 30 seconds. Summon for 60M coins?",
    /*   5 */ "The Smiley Girl will come and buy your 40 weapons every 60 seconds. Summon for 150M?",
    /*   6 */ "The Lion Man will come and buy your 250 weapons every 300 seconds. Summon for 300M?",
    /*   7 */ "The Legendary Warrior will come and buy your 1500 weapons every 1500 seconds. Summon for 700M?",
    /*   8 */ "Let's become the richest blacksmith by selling Weapons in the cave!\nHow? It's very simple!\nJust tap at the top area of the screen. Each tap will make 1 warrior come to buy your finest weapon! Go and have a try!",
    /*   9 */ nullptr,
    /*  10 */ "WELCOME",
    /*  11 */ "Save The Bat!!!",
    /*  12 */ "The Bat is flying with the egg! Call him go down by watching this short video ads! You will sell 2x more weapons for 4 hours!",
    /*  13 */ "Watch",
    /*  14 */ "Coins Coins!!!",
    /*  15 */ "You have shipped %s Weapons from Dino Shipping Service.\n\nYou make %s of coins!\n\nYour Dino Shipping Service are shipping Weapons for the next %s hours.",
    /*  16 */ "Hooray!",
    /*  17 */ "Use Dino Shipping to sell one Weapon every 5 seconds! Starts selling weapons using \"Dino Shipping\" for 500 K coins?",
    /*  18 */ "Congratulations!\nYour Dino Shipping are shipping weapons for the next 6 hours.",
    /*  19 */ "OK",
    /*  20 */ "Buy",
    /*  21 */ nullptr,
    /*  22 */ nullptr,
    /*  23 */ "Yeah!",
    /*  24 */ "Send!",
    /*  25 */ "Share",
    /*  26 */ "New Warrior!!",
    /*  27 */ "Congratulations!\n%s starts coming to buy your Weapon!",
    /*  28 */ "Work Report!",
    /*  29 */ "Hooray!\nWhile you're away, the blacksmith still forging and make %s of coins.",
    /*  30 */ "Start selling your Weapon at other areas.",
    /*  31 */ "Area",
    /*  32 */ "Start",
    /*  33 */ "Check",
    /*  34 */ "Coin Merchant",
    /*  35 */ "Area",
    /*  36 */ "Send",
    /*  37 */ "Confirmation",
    /*  38 */ "The blacksmith still forging weapons in current area even after you expand to %s. But you have to start selling weapons in %s from scratch.\n\nExpand to %s for\n%s coins?",
    /*  39 */ "Choose the area to receive coins.",
    /*  40 */ "Transfer Success!",
    /*  41 */ "You just transferred %s of your coins!\n\nYour balance in %s is: %s coins\n\nYour balance in %s is: %s coins\n\nThank you for using our service.",
    /*  42 */ "Total Weapon Shipped:\n%s Weapons\n\nRemaining time for shipping:\n%s",
    /*  43 */ "Transfer Coins",
    /*  44 */ "Welcome to the Coin Merchant!\nYou can send your coins from %s to other area by using our services.\n\nThe coins transfer service will charge you 10%% from total of the coins transferred. How much coins that you are going to transfer?",
    /*  45 */ "Total Coins: ",
    /*  46 */ "Skull Multiplier: ",
    /*  47 */ "Auto visit time: ",
    /*  48 */ "Blacksmith's Friends auto visit time: ",
    /*  49 */ "Weapon/min Record: ",
    /*  50 */ "Warrior Types: ",
    /*  51 */ "Cave",
    /*  52 */ "Forge",
    /*  53 */ "Summon",
    /*  54 */ "Shop",
    /*  55 */ "Reduce auto visit time by ",
    /*  56 */ "Weapon price + ",
    /*  57 */ "coin",
    /*  58 */ "Buy",
    /*  59 */ "Upgrade",
    /*  60 */ "weapon/min",
    /*  61 */ "/weapon",
    /*  62 */ "Language:",
    /*  63 */ "Choose Language",
    /*  64 */ "INFORMATION",
    /*  65 */ "Sorry, you still need another %s coins to purchase this item.\n\nYou can purchase Coin Chest or Magic Book inside Shop tab to collect coins faster.",
    /*  66 */ "Congratulation!",
    /*  67 */ "Go",
    /*  68 */ "It's very easy, isn't it?\n\nLet's continue your work by using coins to invest in the right equipments! We hope to see your name in the Top and Most Richest Blacksmith List in the world!",
    /*  69 */ "Ooopsss...",
    /*  70 */ "We have detected that you change your time in the device.\nPlease don't open this game if you need to change the time in the device. All the coins made during the modified time will be cancelled.\n\nYour coins has just been reduced by %s",
    /*  71 */ "Awwwww..",
    /*  72 */ "You can only buy Dragon Meat between 6PM and 8PM. Please come back again later!",
    /*  73 */ "It's afternoon already! Let's sell some Dragon Meat for those hungry warriors!\n\nSell Dragon Meat for the next 10 hours by purchasing this item for 5 M coins. Effect: Weapon Price + 5%!",
    /*  74 */ "You are still selling Dragon Meat! Don't forget to come back again between 6PM and 8PM to start selling Dragon Meat again.",
    /*  75 */ "UFO",
    /*  76 */ "Murrow's intergalactic friend, Bromwick, has visited you to enjoy your delicious Zibbetball! Tap as much as possible in 15 seconds to send the zibbetballs to Bromwick's UFO.\n\nThe sales bonus will get higher according to the number of your taps.",
    /*  77 */ "Sure!",
    /*  78 */ "Zibbet collected by tap:",
    /*  79 */ "Yay! You have send %s zibbets to the\n space and make total sales of %s coins!",
    /*  80 */ "GUIDE LISSO",
    /*  81 */ "Lisso also want to enjoy the Zibbetball! Let's help Lisso collect the Zibbetball!\n\nTap the Zibbetball on the screen to guide Lisso. Do it as fast as possible to get as much bonus multiplier as possible!",
    /*  82 */ "Lisso collected %s zibbetballs in %s seconds. You get %sx additional bonus! In total Lisso has collected %s zibbetballs!\n\nYou get %s of coins from this minigame!",
    /*  83 */ "Warrior Summon!",
    /*  84 */ "Summon warriors to visit %s and buy your weapons by watching this short video ads! You can only summon 10 times per day. Remaining time: %d",
    /*  85 */ "Press the stop button to select the warrior type.",
    /*  86 */ "Congrats! You're got \"%s\" warriors visit for every single tap in %s minute!",
    /*  87 */ "Report",
    /*  88 */ "Congratulations!\nYou've invited %s \"%s\"\nwarriors & collected %s coins!",
    /*  89 */ "Make the warrior come faster for 0.6 second more by upgrading your Grass for 1 K coins?",
    /*  90 */ "Grass Lv. 2",
    /*  91 */ "Congratulations!!\nYour Grass has been upgraded from Lv. 1 to Lv. 2!",
    /*  92 */ "Use this grass to make the warrior come 0.4 second faster!\n\nUpgrade your Grass for 100 K coins?",
    /*  93 */ "Grass Lv. 3",
    /*  94 */ "Congratulations!!\nYour Grass has been upgraded from Lv. 2 to Lv. 3!",
    /*  95 */ "Increase the number of Weapons purchased by normal warrior by 1.1 pieces by using this Skull!\n\nUpgrade your Skull for 5 M coins?",
    /*  96 */ "Skull Lv. 2",
    /*  97 */ "Congratulations!!\nYour Skull has been upgraded from Lv. 1 to Lv. 2!",
    /*  98 */ "This Skull will be able to increase the number of Weapons purcharsed by normal warrior by 1.1 pieces!\n\nUpgrade your Skull for 200 B coins?",
    /*  99 */ "Skull Lv. 3",
    /* 100 */ "Congratulations!!\nYour Skull has been upgraded from Lv. 2 to Lv. 3!",
    /* 101 */ "Increase the number of Weaponss purcharsed by normal warriors by 1.1 pieces using this Skull!\n\nUpgrade your Skull for 8 P coins?",
    /* 102 */ "Skull Lv. 4",
    /* 103 */ "Congratulations!!\nYour Skull has been upgraded from Lv. 3 to Lv. 4!",
    /* 104 */ "Attract the warrior to come 1.6 second faster and be the richer Blacksmith!\n\nUpgrade your Dino Egg for 2.5 K coins?",
    /* 105 */ "Dino Egg Lv. 2",
    /* 106 */ "Congratulations!!\nYour Dino Egg has been upgraded from Lv. 1 to Lv. 2!",
    /* 107 */ "Attract the warrior to come 0.5 second faster using this Dino Egg!\n\nUpgrade your Dino Eggs for 250 K coins?",
    /* 108 */ "Dino Egg Lv. 3",
    /* 109 */ "Congratulations!!\nYour Dino Egg has been upgraded from Lv. 2 to Lv. 3!",
    /* 110 */ "Attract the warrior to come 0.4 second faster and buy your weapons!\n\nUpgrade your Dino Egg for 16 M coins?",
    /* 111 */ "Dino Egg Lv. 4",
    /* 112 */ "Congratulations!!\nYour Dino Egg has been upgraded from Lv. 3 to Lv. 4!",
    /* 113 */ "Make the warriors come 0.1 second faster by upgrading your cave!\n\nUpgrade your cave only for 45 K coins?",
    /* 114 */ "Cave Lv. 2",
    /* 115 */ "Congratulations!!\nYour Cave has been upgraded from Lv. 1 to Lv. 2!",
    /* 116 */ "This new cave will make the warriors come 1 second faster to buy your Weapons!\n\nUpgrade your Cave only for 100 M coins?",
    /* 117 */ "Cave Lv. 3",
    /* 118 */ "Congratulations!!\nYour Cave has been upgraded from Lv. 2 to Lv. 3!",
    /* 119 */ "Make the warriors come 0.1 second faster by changing your Cave only for 35 B coins.\n\nUpgrade cave?",
    /* 120 */ "Cave Lv. 4",
    /* 121 */ "Congratulations!!\nYour Cave has been upgraded from Lv. 3 to Lv. 4!",
    /* 122 */ nullptr,
    /* 123 */ nullptr,
    /* 124 */ nullptr,
    /* 125 */ nullptr,
    /* 126 */ nullptr,
    /* 127 */ nullptr,
    /* 128 */ nullptr,
    /* 129 */ nullptr,
    /* 130 */ nullptr,
    /* 131 */ "This item will also brings Blacksmith's Friend to come automatically every 59.9 seconds! Blacksmith's Friends are very generous and will buy Weapons 10x more than normal warriors.\nPurchase Signpost only for 1 M coins?",
    /* 132 */ "Signpost Lv. 1",
    /* 133 */ "Congratulations!!\nYou got Signpost Lv. 1!",
    /* 134 */ "This Signpost will attract Blacksmith's Friends to come 0.10 second faster!\nUpgrade your Signpost only for 120 M coins?",
    /* 135 */ "Signpost Lv. 2",
    /* 136 */ "Congratulations!!\nYour Signpost has been upgraded from Lv. 1 to Lv. 2!",
    /* 137 */ "This Signpost will make Blacksmith's friends come 0.10 second faster to buy your Weapons. Upgrade your Signpost only for 9 B coins?",
    /* 138 */ "Signpost Lv. 3",
    /* 139 */ "Congratulations!!\nYour Signpost has been upgraded from Lv. 2 to Lv. 3!",
    /* 140 */ "This tree will attract Blacksmith's friends to come and buy Weapons 0.2 second faster!\n\nBlacksmith's friends are very generous and will buy Weapons 10x more than normal warriors.\nPurchase Tree only for 10 M coins?",
    /* 141 */ "Tree Lv. 1",
    /* 142 */ "Congratulations!!\nYou got Tree!",
    /* 143 */ "Make Blacksmith's friends come 0.3 second faster by planting extra Tree only for 1.2 B coins?",
    /* 144 */ "Tree Lv. 2",
    /* 145 */ "Congratulations!!\nYour Tree has been upgraded from Lv. 1 to Lv. 2!",
    /* 146 */ "Make Blacksmith's Friends come 3.2 second faster by upgrading the Tree only for 90 B coins?",
    /* 147 */ "Tree Lv. 3",
    /* 148 */ "Congratulations!!\nYour Tree has been upgraded from Lv. 2 to Lv. 3!",
    /* 149 */ "This Fire Meat somehow can attract Blacksmith's friends to come and buy Weapon 0.3 second faster!\n\nBlacksmith's friends are very generous and will buy Weapons 10x more than normal warriors.\nPurchase Meat Fire for 100 M coins?",
    /* 150 */ "Meat Fire Lv. 1",
    /* 151 */ "Congratulations!!\nYou got Meat Fire!",
    /* 152 */ "Make Blacksmith's friends come 0.3s second faster by upgrading your Meat Fire only for 12 B coins! Upgrade your Meat Fire?",
    /* 153 */ "Meat Fire Lv. 2",
    /* 154 */ "Congratulations!!\nYour Meat Fire has been upgraded from Lv. 1 to Lv. 2!",
    /* 155 */ "Blacksmith's Friends will come 4.3 second faster if you using this Meat Fire.\n\nUpgrade your Meat Fire for 900 B coins?",
    /* 156 */ "Meat Fire Lv. 3",
    /* 157 */ "Congratulations!!\nYour Meat Fire has been upgraded from Lv. 2 to Lv. 3!",
};

// getText() returns a reference, so a number outside the table needs a string that outlives the
// call; a local one would dangle. Being const and shared, this one can be handed to every such
// caller without one affecting another. It is built during the program's static initialisation, so
// static objects in other source files should not ask for an outside slot from their constructors,
// as it may not exist yet.
const std::string kNoText;

} // namespace

// Until this runs all slots are empty, so it has to come before the texts are read. Running it
// again replaces the code and writes the same English texts once more. References got from
// getText() still refer to the same slots afterwards, but a c_str() pointer or a string_view taken
// from a slot earlier may no longer be valid, since assigning to a string can move or rewrite its
// characters.
void StringLang::init(std::string code) {
    // The code arrives by value and is moved into place, so a caller passing a temporary pays for
    // no extra copy. It is stored exactly as given, with no check or change of case, and
    // getCurrentLangName() later compares that exact spelling.
    slots_[0] = std::move(code);
    // Starting at 1 protects the code just stored in slot 0. The table's position alone decides a
    // text's number, and the numbers written beside the rows are only comments. A row inserted or
    // removed in the middle would therefore shift all later texts to other slots while callers
    // keep asking for the old numbers. Too many rows fail to compile, but missing rows at the end
    // are filled with null and would show up as blank texts.
    for (std::size_t slot = 1; slot < kSlotCount; ++slot) {
        // Null rows must be skipped because building a std::string from a null pointer is
        // undefined behaviour. Slots 1, 9, 21, 22 and 122 to 130 are such gaps; they keep the
        // empty string they were constructed with. Filling one later needs only a text in its row,
        // with no change here.
        if (const char* text = kEnglishTexts[slot]) {
            // Texts are copied raw, placeholders included. Slot 41 holds five %s, while slot 84
            // takes a %s and then a %d, so arguments must match in number, type and order. Slot 44
            // writes 10%% to get a single percent sign after printf-style formatting, but slot 73
            // has a plain 5%, so it has to be shown as it is and not used as a format string.
            slots_[slot] = text;
        }
    }
}

// The reference points into this object, so it is good only while the StringLang lives; copy the
// text to keep it longer. The subscript operator comes through here too and gets the same range
// check. A caller can't tell a gap from a number outside the table, as both read as empty: slot 9
// gives its own empty string, slot 158 the shared one.
const std::string& StringLang::getText(std::size_t slot) const {
    // The slot number is unsigned, so one comparison covers both ends. Slot 157 is the last one
    // read from the array, and a -1 passed by a caller turns into a huge number and falls through
    // to the empty text.
    return slot < kSlotCount ? slots_[slot] : kNoText;
}

// The argument comes back unchanged as a new string. Unlike getText(), the result belongs to the
// caller, so it stays valid after the argument or this table is gone. No slot is consulted, which
// means it also works before init().
std::string StringLang::translate(const std::string& text) const { return text; }

// A word is treated just like a whole text: the same characters come back, whatever language code
// is stored.
std::string StringLang::translateWord(const std::string& word) const { return word; }

// Item names also pass through as they are, so the name a caller hands in is the one it gets back
// for display.
std::string StringLang::translateItemName(const std::string& name) const { return name; }

// Gives only a label for the stored code and has no bearing on which texts getText() returns: with
// "indo" the label is "Indonesia" while the slots still hold English. Before init() slot 0 is
// empty, so the answer is "English".
std::string StringLang::getCurrentLangName() const {
    // The match is exact and case-sensitive: "Indo" or "id" would also be labelled "English". A
    // further language needs its own case here, or it falls under that default.
    return slots_[0] == "indo" ? "Indonesia" : "English";
}

void replaceAll(std::string& /*text*/, const std::string& /*from*/, const std::string& /*to*/) {}
