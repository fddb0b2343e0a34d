// The draw list: reused command slots and clip scopes.
#include "engine/render/DrawList.h"

#include <algorithm>

namespace anvil {

/// Field by field: one assignment of the whole style compiles to a block fill that costs more than these.
void DrawList::resetTextStyle(DrawCommand& command)
{
    static_assert(sizeof(DrawValues) == 132, "a field added to DrawValues is reset in add() or here");
    command.fontSize = kNewValues.fontSize;
    command.align = kNewValues.align;
    command.verticalAlign = kNewValues.verticalAlign;
    command.shadow = kNewValues.shadow;
    command.shadowOffset = kNewValues.shadowOffset;
    command.shadowColor = kNewValues.shadowColor;
    command.fitRect = kNewValues.fitRect;
    command.outlineWidth = kNewValues.outlineWidth;
    command.outlineColor = kNewValues.outlineColor;
    command.text.clear();
    command.font.clear();
}

bool DrawList::hasNoTextOrPicture(const DrawCommand& command)
{
    return command.fontSize == kNewValues.fontSize && command.align == kNewValues.align &&
           command.verticalAlign == kNewValues.verticalAlign && command.shadow == kNewValues.shadow &&
           command.shadowOffset == kNewValues.shadowOffset && command.shadowColor == kNewValues.shadowColor &&
           command.fitRect == kNewValues.fitRect && command.outlineWidth == kNewValues.outlineWidth &&
           command.outlineColor == kNewValues.outlineColor && command.text.empty() && command.font.empty() &&
           command.picture.empty();
}

void DrawList::clear()
{
    static std::uint64_t framesOfAllLists = 0; // one count for every list: a run names its list by its frame
    previousFrame_ = frame_;
    frame_ = ++framesOfAllLists;
    size_ = 0;
    clips_.clear();
    clip_ = Rect();
}

void DrawList::compareWithKept(const DrawnRun& run)
{
    comparing_ = false;
    const bool same = std::equal(compared_.begin(), compared_.end(), commands_.begin() + run.first,
                                 commands_.begin() + static_cast<std::ptrdiff_t>(size_));
    assert(same && "a kept drawing went stale: a setter its draw reads does not call drawingChanged()");
    (void)same;
    compared_.clear();
}

void DrawList::redrawToCompare(const DrawnRun& run)
{
    size_ = run.first;
    compared_.assign(commands_.begin() + run.first, commands_.begin() + run.first + run.count);
    comparing_ = true;
}

void DrawList::pushClip(const Rect& sceneRect)
{
    clips_.push_back(sceneRect);
    clip_ = sceneRect;
}

void DrawList::popClip()
{
    if (!clips_.empty()) clips_.pop_back();
    clip_ = clips_.empty() ? Rect() : clips_.back();
}

} // namespace anvil
