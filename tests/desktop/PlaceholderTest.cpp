// Placeholder looks: a stable colour per picture name and the short name written on it.
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "desktop/Placeholder.h"

namespace host {
namespace {

TEST(Placeholder, ShortNameIsTheFileNameWithoutFoldersOrExtension)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Assets/UI/bgSiang.png", "bgSiang"},
        {"Assets/City/bgmedan malam.png", "bgmedan malam"},
        {"button_share.png", "button_share"},
        {"Assets/Monster/bat_1", "bat_1"},
        {"archive.tar.gz", "archive.tar"},
        {".hidden", ".hidden"},
        {"Assets/UI/", "Assets/UI/"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(shortName(path), expected) << path;
}

TEST(Placeholder, ColourIsStablePerNameAndLeavesRoomForLightWriting)
{
    EXPECT_EQ(placeholderColor("Assets/UI/bgSiang.png"), placeholderColor("Assets/UI/bgSiang.png"));
    std::set<std::tuple<int, int, int>> seen;
    const char* names[] = {"Assets/UI/bgSiang.png", "Assets/UI/bgMalam.png", "Assets/UI/ui_logo.png",
                           "Assets/UI/ui_bar.png",  "Assets/UI/ui_barBg.png", "button_share.png",
                           "button_setting.png",    "car.png"};
    for (const char* name : names) {
        const anvil::Color3B c = placeholderColor(name);
        seen.insert({c.r, c.g, c.b});
        // Never near white, never black: white letters with a dark edge read on all of them.
        EXPECT_LE(std::max({c.r, c.g, c.b}), 190) << name;
        EXPECT_GE(std::max({c.r, c.g, c.b}), 120) << name;
    }
    EXPECT_EQ(seen.size(), std::size(names));
}

} // namespace
} // namespace host
