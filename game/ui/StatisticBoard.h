// The statistics board: six lines of the current area's figures inside the main screen's scroll view.
#pragma once

class StringLang;
class UpgradeDatabase;

namespace anvil {
class ScrollView;
class Text;
} // namespace anvil

/// Rewrites the six statistics texts of the scroll view from the economy; owns no widgets.
class StatisticBoard {
public:
    StatisticBoard() = default;

    /// Finds the six text widgets among the scroll view's children; a missing one is logged and skipped.
    void init(anvil::ScrollView* scrollView);
    /// Rewrites every text found from the economy's figures; nothing without a text table or economy.
    void updateStatistic(const StringLang* lang, const UpgradeDatabase* db);

private:
    anvil::Text* totalIncome = nullptr;
    anvil::Text* tapMultiplier = nullptr;
    anvil::Text* customerDelay = nullptr;
    anvil::Text* record = nullptr;
    anvil::Text* friendDelay = nullptr;
    anvil::Text* warriorTypes = nullptr;
};
