// The banner over the forge that tells of crazy mode and its multiplier, or of a warrior summon and its clock.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

namespace anvil {
class Text;
class Timeline;
} // namespace anvil

class StringLang;

/// The fever and summon banner "zibbet_fever", built by ZibbetFeverReader from the "ZibbetFever" layout's
/// children; it loops its "bg_fade" animation while shown.
class ZibbetFever : public anvil::Node {
public:
    static constexpr const char* kLayoutName = "ZibbetFever";
    static constexpr const char* kLoopAnimation = "bg_fade";

    /// A banner holding its timeline, handed to deferred release; null when it cannot be made.
    [[nodiscard]] static ZibbetFever* create();

    ZibbetFever() = default;
    ~ZibbetFever() override;
    bool init() override;

    /// Shows the crazy-mode banner with the multiplier rounded up to one decimal.
    void show(StringLang* stringLang, float multiplier);
    /// Shows the warrior-summon banner with a clock of whole minutes.
    void showTouristVisit(StringLang* stringLang, int minutes);
    /// Rewrites the summon clock from the seconds left.
    void updateTouristVisitTimer(StringLang* stringLang, float seconds);

    [[nodiscard]] anvil::Timeline* getTimeline() const { return timeline.get(); }
    [[nodiscard]] anvil::Text* getTitle() const { return title; }
    [[nodiscard]] anvil::Text* getInfo() const { return info; }

    [[nodiscard]] const char* kindName() const override { return "ZibbetFever"; }

private:
    /// The "text" child of the named child, or null with a log line.
    [[nodiscard]] anvil::Text* findText(const std::string& holder) const;
    void playLoop();

    anvil::RefPtr<anvil::Timeline> timeline;
    anvil::Text* title = nullptr;
    anvil::Text* info = nullptr;
};
