// The draw list: reused command slots and clip scopes.
#include "engine/render/DrawList.h"

#include <algorithm>

namespace anvil {

namespace {

/// Calls field(a's, b's) for each field of the text style (the fields of Text commands alone), the one list
/// of them that the reset and the check share.
template <class Values, class Field>
void forEachTextField(Values& a, const DrawValues& b, Field field)
{
    static_assert(sizeof(DrawValues) == 132, "a field added to DrawValues is reset in add() or listed here");
    field(a.fontSize, b.fontSize);
    field(a.align, b.align);
    field(a.verticalAlign, b.verticalAlign);
    field(a.shadow, b.shadow);
    field(a.shadowOffset, b.shadowOffset);
    field(a.shadowColor, b.shadowColor);
    field(a.fitRect, b.fitRect);
    field(a.outlineWidth, b.outlineWidth);
    field(a.outlineColor, b.outlineColor);
}

} // namespace

// Field by field: one assignment of the whole style compiles to a block fill that costs more than these.
void DrawList::resetText(DrawCommand& command)
{
    forEachTextField(command, kNewValues, [](auto& field, const auto& fresh) { field = fresh; });
    command.text.clear();
    command.font.clear();
}

bool DrawList::hasNoTextOrPicture(const DrawCommand& command)
{
    bool fresh = command.text.empty() && command.font.empty() && command.picture.empty();
    forEachTextField(command, kNewValues,
                     [&](const auto& field, const auto& value) { fresh = fresh && field == value; });
    return fresh;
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
