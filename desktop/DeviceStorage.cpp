// Device storage path mapping.
#include "desktop/DeviceStorage.h"

#include <filesystem>

namespace host {

// Rewrites device paths to host paths by swapping the prefix; the closing slash added here lets
// map() join by plain concatenation.
DeviceStorage::DeviceStorage(std::string hostFolder) : hostFolder_(std::move(hostFolder))
{
    if (!hostFolder_.empty() && hostFolder_.back() != '/') hostFolder_.push_back('/');
}

std::optional<std::string> DeviceStorage::map(const std::string& path) const
{
    const std::string prefix(kDevicePrefix);
    if (hostFolder_.empty() || path.compare(0, prefix.size(), prefix) != 0) return path;
    const std::filesystem::path rest = std::filesystem::path(path.substr(prefix.size())).lexically_normal();
    // Normalising has folded "a/../b" to "b", so only a path that climbs out still begins with
    // "..".
    if (rest.empty() || rest.is_absolute() || *rest.begin() == "..") return std::nullopt;
    return hostFolder_ + rest.string();
}

} // namespace host
