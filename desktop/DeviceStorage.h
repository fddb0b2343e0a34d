// The device's storage folder ("/sdcard/") as a folder of the desktop host.
#pragma once

#include <optional>
#include <string>

namespace host {

/// Maps paths the game writes under the device's storage folder to a host folder; other paths stay.
class DeviceStorage {
public:
    static constexpr const char* kDevicePrefix = "/sdcard/";

    DeviceStorage() = default;
    /// hostFolder takes the place of kDevicePrefix; empty leaves every path as it is.
    explicit DeviceStorage(std::string hostFolder);

    [[nodiscard]] const std::string& getHostFolder() const { return hostFolder_; }
    /// Where path lands on this machine; nullopt for a device path that climbs out of the folder ("..").
    [[nodiscard]] std::optional<std::string> map(const std::string& path) const;

private:
    std::string hostFolder_;
};

} // namespace host
