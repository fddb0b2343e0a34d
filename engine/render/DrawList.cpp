// The draw list: reused command slots and clip scopes.
#include "engine/render/DrawList.h"

namespace anvil {
namespace {

const DrawValues kNewCommand;

/// Puts the plain values back to those of a new command, field by field: one assignment of the whole
/// struct compiles to a block fill that costs more than all of these together.
void resetValues(DrawValues& values)
{
    static_assert(sizeof(DrawValues) == 132, "a field added to DrawValues is reset here too");
    values.color = kNewCommand.color;
    values.sourceRect = kNewCommand.sourceRect;
    values.greyed = kNewCommand.greyed;
    values.fontSize = kNewCommand.fontSize;
    values.align = kNewCommand.align;
    values.verticalAlign = kNewCommand.verticalAlign;
    values.shadow = kNewCommand.shadow;
    values.shadowOffset = kNewCommand.shadowOffset;
    values.shadowColor = kNewCommand.shadowColor;
    values.fitRect = kNewCommand.fitRect;
    values.outlineWidth = kNewCommand.outlineWidth;
    values.outlineColor = kNewCommand.outlineColor;
}

} // namespace

DrawCommand& DrawList::add(DrawCommand::Kind kind, const AffineTransform& transform, const Size& size)
{
    if (size_ == commands_.size()) commands_.emplace_back();
    DrawCommand& command = commands_[size_++];
    resetValues(command);
    command.picture.clear();
    command.text.clear();
    command.font.clear();
    // The values every command sets.
    command.kind = kind;
    command.transform = transform;
    command.size = size;
    command.flipX = transform.a * transform.d - transform.b * transform.c < 0.0f;
    command.clipDepth = clipDepth();
    command.clipRect = currentClip();
    return command;
}

void DrawList::pushClip(const Rect& sceneRect) { clips_.push_back(sceneRect); }

void DrawList::popClip()
{
    if (!clips_.empty()) clips_.pop_back();
}

} // namespace anvil
