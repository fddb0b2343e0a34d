// Fitting a text into the room it is drawn in: the lines and the size that keep it there.
#pragma once

#include <string>
#include <vector>

#include "desktop/TtfTextMetrics.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextMetrics.h"

namespace host {

/// A text set for drawing: its lines and the font size, in points, they are drawn at.
struct FittedText {
    float fontSize = 0.0f;
    std::vector<std::string> lines;
};

/// The smallest a text is drawn to make it fit, as a share of its own size.
inline constexpr float kMinFitScale = 0.4f;

/// Sets a text command's text for drawing, wrapped at the command's width as the game wrapped it. At its own
/// size when that fits its room, else at the largest size on the pixel grid (pixelsPerPoint pixels a
/// point) that does, down to kMinFitScale of its size. The room is the command's fit rectangle, or its own
/// box when that is empty. A text fits when no line is wider than the room and its lines are no higher.
FittedText fitText(const anvil::TextMetrics& metrics, const anvil::DrawCommand& command, float pixelsPerPoint);

/// Where line `index` of a fitted text is drawn, in the command's node space: as wide as the line and as
/// high as its glyphs, placed by the command's alignments (y up, the first line at the top).
anvil::Rect lineBox(const TtfTextMetrics& metrics, const anvil::DrawCommand& command, const FittedText& text,
                    std::size_t index);

} // namespace host
