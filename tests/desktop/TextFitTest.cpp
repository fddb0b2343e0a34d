// Fitting text into its room: untouched where it fits, smaller on the pixel grid where it would spill out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/TextFit.h"
#include "engine/render/DrawCommands.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextMetrics.h"

namespace host {
namespace {

using anvil::Size;

/// Every byte half the size wide, lines 1.2 sizes apart: the sizes below are worked out by hand.
const anvil::FixedTextMetrics kMetrics;

anvil::DrawCommand textCommand(const std::string& text, float fontSize, Size size, Size fitSize = {})
{
    anvil::DrawCommand command;
    command.kind = anvil::DrawCommand::Kind::Text;
    command.text = text;
    command.fontSize = fontSize;
    command.size = size;
    command.fitRect = anvil::textFitRect(fitSize, size, {0.0f, 0.0f});
    return command;
}

TEST(TextFit, TextsThatFitTheirRoomAreSetAsTheGameSetThem)
{
    const struct {
        const char* what;
        anvil::DrawCommand command;
        std::vector<std::string> lines;
    } cases[] = {
        {"a line in its measured box", textCommand("abcd", 20.0f, {40.0f, 24.0f}), {"abcd"}},
        {"broken lines in their measured box", textCommand("ab\ncd", 10.0f, {10.0f, 24.0f}), {"ab", "cd"}},
        {"wrapped in a box of free height", textCommand("aa bb cc dd", 10.0f, {25.0f, 24.0f}), {"aa bb", "cc dd"}},
        {"a room larger than the text", textCommand("abcd", 20.0f, {40.0f, 24.0f}, {300.0f, 300.0f}), {"abcd"}},
        {"nothing but a width", textCommand("aa bb cc", 10.0f, {25.0f, 0.0f}), {"aa bb", "cc"}},
    };
    for (const auto& c : cases) {
        const FittedText fitted = fitText(kMetrics, c.command, 1.0f);
        EXPECT_FLOAT_EQ(fitted.fontSize, c.command.fontSize) << c.what;
        EXPECT_EQ(fitted.lines, c.lines) << c.what;
    }
}

TEST(TextFit, TextsThatWouldSpillAreDrawnSmallerUntilTheyFit)
{
    const struct {
        const char* what;
        anvil::DrawCommand command;
        float pixelsPerPoint;
        float fontSize;
        std::vector<std::string> lines;
    } cases[] = {
        // 8 bytes at 20 are 80 wide; the room allows 40: size 10.
        {"a title wider than its button", textCommand("abcdefgh", 20.0f, {80.0f, 24.0f}, {40.0f, 0.0f}), 1.0f, 10.0f,
         {"abcdefgh"}},
        // The same on a screen of twice the pixels: 20 pixels, still 10 points.
        {"the same at twice the pixels", textCommand("abcdefgh", 20.0f, {80.0f, 24.0f}, {40.0f, 0.0f}), 2.0f, 10.0f,
         {"abcdefgh"}},
        // Two wrapped lines at 10 are 24 high in a 12-high box; at 5 they take 8 bytes (20 wide) and fit.
        {"a fixed box lower than the text", textCommand("aa bb cc dd", 10.0f, {25.0f, 12.0f}), 1.0f, 5.0f,
         {"aa bb cc", "dd"}},
        // Three lines at 13 (5 bytes in 45.5) are 46.8 high in a room of 36: at 11 the lines take 8 bytes
        // (44 wide) and two are 26.4 high; at 12 they take 7 and three are 43.2.
        {"a room lower than the text", textCommand("aa bb cc dd ee ff", 13.0f, {45.0f, 46.8f}, {0.0f, 36.0f}), 1.0f,
         11.0f, {"aa bb cc", "dd ee ff"}},
        // Nothing fits even at 4 of 10: drawn at that smallest size all the same.
        {"a word with no room", textCommand("abcdefghij", 10.0f, {50.0f, 12.0f}, {5.0f, 0.0f}), 1.0f, 4.0f,
         {"abcdefghij"}},
    };
    for (const auto& c : cases) {
        const FittedText fitted = fitText(kMetrics, c.command, c.pixelsPerPoint);
        EXPECT_FLOAT_EQ(fitted.fontSize, c.fontSize) << c.what;
        EXPECT_EQ(fitted.lines, c.lines) << c.what;
        EXPECT_GE(fitted.fontSize, c.command.fontSize * kMinFitScale - 1.0f / c.pixelsPerPoint) << c.what;
    }
}

} // namespace
} // namespace host
