// The statistics board.
#include "game/ui/StatisticBoard.h"

#include <cstddef>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeDatabase.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"

namespace {

anvil::Text* findText(const anvil::ScrollView* scrollView, const char* name)
{
    auto* text = scrollView->getChildByName<anvil::Text>(name);
    if (text == nullptr) anvil::log("StatisticBoard: no text \"%s\" in the statistics view", name);
    return text;
}

/// Sets the text to its parts put together in a buffer that keeps its room from frame to frame: a line that
/// reads as it did costs neither an allocation nor a new layout of the text.
template <class... Parts>
void write(anvil::Text* text, const Parts&... parts)
{
    if (text == nullptr) return;
    static std::string line; // the main thread's alone
    line.clear();
    (line.append(parts), ...);
    text->setString(line);
}

/// The ordinary customers, the friends once bought, and each summoned buyer type bought at least once.
int countWarriorTypes(const UpgradeDatabase& db)
{
    int types = db.murrowFriendDelay != -1.0f ? 2 : 1;
    const std::size_t buyers = db.summonItems.size() < 7 ? db.summonItems.size() : 7;
    for (std::size_t i = 1; i < buyers; ++i) {
        if (db.summonItems[i]->getCurrentProgressLv() > 1) ++types;
    }
    return types;
}

} // namespace

void StatisticBoard::init(anvil::ScrollView* scrollView)
{
    if (scrollView == nullptr) {
        anvil::log("StatisticBoard: no statistics view");
        return;
    }
    totalIncome = findText(scrollView, "stat_total_income");
    tapMultiplier = findText(scrollView, "stat_speaker_multiplier");
    customerDelay = findText(scrollView, "stat_customer_delay");
    friendDelay = findText(scrollView, "stat_murrow_friend_delay");
    record = findText(scrollView, "stat_zibbet_min_record");
    warriorTypes = findText(scrollView, "stat_customer_type");
}

void StatisticBoard::updateStatistic(const StringLang* lang, const UpgradeDatabase* db)
{
    if (lang == nullptr || db == nullptr) return;
    write(totalIncome, lang->getText(45), Util::formatMainMoney(db->collectedGold));
    write(tapMultiplier, lang->getText(46), Util::formatNumber(db->getTapMultiplier()), " x");
    write(customerDelay, lang->getText(47), Util::formatNumber(db->getCustomerDelay()), " second");
    const float friends = db->getMurrowFriendDelay();
    if (friends > 0.0f) {
        write(friendDelay, lang->getText(48), Util::formatNumber(friends), " second");
    } else {
        write(friendDelay, lang->getText(48), "N/A");
    }
    write(record, lang->getText(49), to_string(db->zibbetRecord));
    write(warriorTypes, lang->getText(50), to_string(countWarriorTypes(*db)));
}
