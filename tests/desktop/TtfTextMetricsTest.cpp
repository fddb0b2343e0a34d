// Text measured with the DejaVu faces: real glyph widths that scale with the size, and the face choice.
#if KW_WINDOW

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "desktop/FontLibrary.h"
#include "desktop/TtfTextMetrics.h"

namespace host {
namespace {

class TtfTextMetricsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        fonts = FontLibrary::open(error);
        ASSERT_NE(fonts, nullptr) << error;
        metrics = std::make_unique<TtfTextMetrics>(fonts);
    }

    std::shared_ptr<FontLibrary> fonts;
    std::unique_ptr<TtfTextMetrics> metrics;
};

TEST_F(TtfTextMetricsTest, TheGameFontsTakeTheCondensedCutAndOthersGoByName)
{
    const std::pair<std::string, FontFace> cases[] = {
        {"Assets/Font/ComicNeue-Bold.ttf", FontFace::CondensedBold},
        {"Assets/Font/ADLIB.TTF", FontFace::CondensedBold},
        {"ComicNeue-Bold.ttf", FontFace::CondensedBold},
        {"Assets/Font/adlib.ttf", FontFace::Regular},
        {"Assets/Font/ComicNeue-Bold.ttf.bak", FontFace::Bold},
        {"SOMETHING-BOLD.TTF", FontFace::Bold},
        {"Mixed-BoLd.ttf", FontFace::Bold},
        {"Bol.ttf", FontFace::Regular},
        {"Arial", FontFace::Regular},
        {"", FontFace::Regular},
    };
    for (const auto& [font, face] : cases) EXPECT_EQ(FontLibrary::faceFor(font), face) << font;
}

TEST_F(TtfTextMetricsTest, WidthsComeFromTheGlyphsAndGrowWithTheSize)
{
    const std::string font = "Assets/Font/ADLIB.TTF";
    // Same number of letters, very different widths: these are the font's advances, not a fixed pitch.
    EXPECT_GT(metrics->lineWidth("WWWW", font, 20.0f), 2.0f * metrics->lineWidth("iiii", font, 20.0f));
    EXPECT_FLOAT_EQ(metrics->lineWidth("Klonkwerk", font, 40.0f), 2.0f * metrics->lineWidth("Klonkwerk", font, 20.0f));
    EXPECT_FLOAT_EQ(metrics->lineHeight(font, 30.0f), 3.0f * metrics->lineHeight(font, 10.0f));
    EXPECT_GE(metrics->lineHeight(font, 20.0f), metrics->glyphHeight(font, 20.0f));
    EXPECT_GT(metrics->glyphHeight(font, 20.0f), 20.0f);
    // The condensed cut of the game's fonts sets narrower than DejaVu Sans itself.
    EXPECT_LT(metrics->lineWidth("Forge", "ComicNeue-Bold.ttf", 20.0f), 0.95f * metrics->lineWidth("Forge", "Bold", 20.0f));
    EXPECT_GT(metrics->lineWidth("Forge", "Bold", 20.0f), metrics->lineWidth("Forge", "Regular", 20.0f));
    EXPECT_EQ(metrics->lineWidth("", font, 20.0f), 0.0f);
}

TEST_F(TtfTextMetricsTest, WidthsDoNotDependOnWhatWasMeasuredBefore)
{
    // Long and short texts, faces and repeats in turn, each against a measurer that saw only it.
    const std::pair<std::string, std::string> asked[] = {
        {"+1.25K coins per minute and more", "Assets/Font/ADLIB.TTF"},
        {"+1.25K", "Assets/Font/ADLIB.TTF"},
        {"+1.25K", "Regular"},
        {"W", "Bold"},
        {"+1.25K coins per minute and more", "Assets/Font/ADLIB.TTF"},
        {"+1.25K coins per minute and more", "Regular"},
    };
    for (const auto& [text, font] : asked) {
        const TtfTextMetrics fresh(fonts);
        EXPECT_FLOAT_EQ(metrics->lineWidth(text, font, 20.0f), fresh.lineWidth(text, font, 20.0f)) << text << " in " << font;
    }
}

TEST_F(TtfTextMetricsTest, WrappingUsesTheRealWidths)
{
    const std::string font = "Assets/Font/ADLIB.TTF";
    const float room = metrics->lineWidth("iiii iiii", font, 20.0f) + 1.0f;
    EXPECT_EQ(metrics->wrap("iiii iiii", font, 20.0f, room).size(), 1u);
    EXPECT_EQ(metrics->wrap("WWWW WWWW", font, 20.0f, room).size(), 2u);
}

TEST_F(TtfTextMetricsTest, TextTheFontEngineRejectsStillTakesRoom)
{
    EXPECT_GT(metrics->lineWidth("\xff\xfe\xfd", "", 20.0f), 0.0f);
}

} // namespace
} // namespace host

#endif
