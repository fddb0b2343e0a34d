// Our SVG art: which source draws a picture, and every committed source renders.
#if KW_WINDOW

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "desktop/VectorArt.h"

namespace host {
namespace {

TEST(VectorArt, SourceNameSwapsTheExtensionUnderTheArtFolder)
{
    // The extension is whatever follows the last dot of the file name itself. The dot in "dir.v2"
    // belongs to a folder and stays, and a name without an extension gets ".svg" appended.
    const std::pair<std::string, std::string> cases[] = {
        {"Assets/UI/check.png", "art/Assets/UI/check.svg"},
        {"Buyer/c2_1.png", "art/Buyer/c2_1.svg"},
        {"Assets/City/bgmedan malam.png", "art/Assets/City/bgmedan malam.svg"},
        {"Assets/Monster/bat_1", "art/Assets/Monster/bat_1.svg"},
        {"dir.v2/name", "art/dir.v2/name.svg"},
    };
    for (const auto& [picture, expected] : cases) EXPECT_EQ(artSourceName(picture), expected) << picture;
}

TEST(VectorArt, EveryCommittedSourceRendersSomething)
{
    const std::filesystem::path art = std::filesystem::path(KW_RESOURCE_ROOT) / "res" / "art";
    int sources = 0;
    // The iterator throws if the folder does not exist, so a wrong resource root fails the test
    // too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        ++sources;
        // Width and height differ so that swapping them would show in the size checks.
        const SurfacePtr surface = renderSvg(entry.path().string(), 48, 40);
        ASSERT_TRUE(surface) << entry.path();
        ASSERT_EQ(surface->w, 48);
        ASSERT_EQ(surface->h, 40);
        int opaque = 0;
        for (int y = 0; y < surface->h; ++y) {
            // Rows are found through the pitch, which counts bytes and may exceed four times the
            // width.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
            // The top byte of each pixel is read as alpha. Values up to 0x20 of 255 count as
            // empty, so a faint haze is not a drawing.
            for (int x = 0; x < surface->w; ++x) opaque += (row[x] >> 24) > 0x20u ? 1 : 0;
        }
        EXPECT_GT(opaque, 0) << entry.path() << " draws nothing";
    }
    // Without this count, a folder holding no sources would pass with nothing rendered.
    EXPECT_GT(sources, 30);
}

TEST(VectorArt, AMissingOrBrokenSourceGivesNoSurface)
{
    EXPECT_FALSE(renderSvg("/no/such/art.svg", 10, 10));
    // This file is there but holds JSON, so reading succeeds and the SVG step has to refuse it.
    EXPECT_FALSE(renderSvg(std::string(KW_RESOURCE_ROOT) + "/res/pictures.json", 10, 10));
    // Here the source is a real one and the zero width alone must give no surface.
    EXPECT_FALSE(renderSvg(std::string(KW_RESOURCE_ROOT) + "/res/art/Assets/UI/check.svg", 0, 10));
}

} // namespace
} // namespace host

#endif
