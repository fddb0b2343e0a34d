// The device's storage folder mapped into the host's data folder.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "desktop/DeviceStorage.h"

namespace host {
namespace {

// The cases pin three outcomes: a path under /sdcard/ moves into the host folder with its dots
// resolved, a path that climbs out of the device folder or names only the folder itself gives no
// path, and everything else comes back unchanged. /sdcardigan shows that the prefix must match a
// whole folder name.
TEST(DeviceStorage, MapsDevicePathsIntoTheHostFolderAndLeavesOthers)
{
    const DeviceStorage storage("/home/u/.local/share/klonkwerk/sdcard");
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/sdcard/screenshot.png", "/home/u/.local/share/klonkwerk/sdcard/screenshot.png"},
        {"/sdcard/./shots/a.png", "/home/u/.local/share/klonkwerk/sdcard/shots/a.png"},
        {"/sdcard/shots/../a.png", "/home/u/.local/share/klonkwerk/sdcard/a.png"},
        {"/sdcard/../escape.png", std::nullopt},
        {"/sdcard/a/../../escape.png", std::nullopt},
        {"/sdcard/", std::nullopt},
        {"/tmp/shot.png", "/tmp/shot.png"},
        {"relative/shot.png", "relative/shot.png"},
        {"/sdcardigan/shot.png", "/sdcardigan/shot.png"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(storage.map(path), expected) << path;
}

TEST(DeviceStorage, WithoutAHostFolderEveryPathStays)
{
    // With no host folder there is nothing to map into, so the device path is returned instead of
    // refused.
    EXPECT_EQ(DeviceStorage().map("/sdcard/screenshot.png"), "/sdcard/screenshot.png");
}

} // namespace
} // namespace host
