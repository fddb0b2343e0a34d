// Fitting a text into the room it is drawn in: the lines and the size that keep it there.
#pragma once

#include <string>
#include <vector>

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
/// point) that does, down to kMinFitScale of its size. The room is the command's fit size, or its own size
/// on an axis that the fit size leaves at 0. A text fits when it takes no more lines than the room holds at
/// its own size (at least one), and no line is wider than the room nor the lines higher.
FittedText fitText(const anvil::TextMetrics& metrics, const anvil::DrawCommand& command, float pixelsPerPoint);

} // namespace host
