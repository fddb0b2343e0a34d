// The fever and summon banner: its fixed texts, the summon clock and the looping background animation.
#include "game/scene/ZibbetFever.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/ui/Text.h"
#include "game/text/Util.h"

// Fills and animates one banner that serves two purposes, crazy mode and the warrior summon.
// init() loads the timeline, and both show methods look up their texts, make the node visible and
// restart the loop. They share info, which the summon clock then rewrites, so showTouristVisit()
// must come before updateTouristVisitTimer().
ZibbetFever* ZibbetFever::create() { return anvil::create<ZibbetFever>(); }

ZibbetFever::~ZibbetFever() = default;

bool ZibbetFever::init()
{
    if (!Node::init()) return false;
    timeline = anvil::layouts().loadTimeline(kLayoutName);
    return true;
}

anvil::Text* ZibbetFever::findText(const std::string& holder) const
{
    anvil::Node* parent = getChildByName(holder);
    auto* text = parent != nullptr ? parent->getChildByName<anvil::Text>("text") : nullptr;
    if (text == nullptr) anvil::log("ZibbetFever: the text \"text\" of \"%s\" is missing", holder.c_str());
    return text;
}

void ZibbetFever::playLoop()
{
    // Clears the earlier run first, so repeated shows don't stack the timeline; without a timeline
    // the banner stays still.
    stopAllActions();
    if (!timeline) return;
    runAction(timeline.get());
    timeline->play(kLoopAnimation, true);
}

void ZibbetFever::show(StringLang* /*stringLang*/, float multiplier)
{
    info = findText("multiplier_bg");
    const float tenths = multiplier * 10.0f;
    // Works in tenths to round up: 1.21 becomes 12.1, then 13, then 1.3.
    const float rounded = std::ceil(tenths) / 10.0f;
    if (info != nullptr) info->setString("Multiplier: x" + Util::formatNumber(rounded));
    setVisible(true);
    if (anvil::Text* heading = findText("bg")) heading->setString("CRAZY MODE");
    playLoop();
}

void ZibbetFever::showTouristVisit(StringLang* /*stringLang*/, int minutes)
{
    title = findText("bg");
    info = findText("multiplier_bg");
    if (title != nullptr) title->setString("WARRIORS SUMMON!");
    if (info != nullptr) info->setString("Time: 0" + std::to_string(minutes) + ":00");
    setVisible(true);
    playLoop();
}

void ZibbetFever::updateTouristVisitTimer(StringLang* /*stringLang*/, float seconds)
{
    if (info == nullptr) return;
    // Fractions are cut off: 75.4 seconds shows as 01:15 and 5.9 as 00:05. The minute is either 00
    // or 01, so the clock suits values from 0 to below 120.
    std::string s = std::to_string(static_cast<int>(seconds) % 60);
    if (s.size() == 1) s = "0" + s;
    info->setString((seconds >= 60.0f ? "Time: 01:" : "Time: 00:") + s);
}
