// Resolving asset paths through the search paths, and the writable folder.
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace anvil {
namespace {

// Turns asset names into paths of existing files and reads them. Relative search folders are
// joined to the root when added, and a lookup tries the root first and then the folders in their
// stored order, stopping at the first regular file. Existence checks and reads share that lookup,
// so they agree on which file a name means.
bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string joinPath(const std::string& folder, const std::string& path)
{
    if (folder.empty()) return path;
    if (folder.back() == '/') return folder + path;
    return folder + "/" + path;
}

bool isRegularFile(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports failure as false instead of throwing, so a missing path
    // simply does not match. Folders do not match either.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

FileUtils::FileUtils(std::string root) : root_(root.empty() ? std::string(".") : std::move(root)) {}

void FileUtils::setWritablePath(const std::string& path)
{
    writablePath_ = path;
    // An empty path stays empty; adding a slash to it would name the file system's root.
    if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string resolved = isAbsolute(path) ? path : joinPath(root_, path);
    // A folder added to the front is searched before the earlier ones, so its files hide files of
    // the same name there, but not those directly under the root.
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(resolved));
    } else {
        searchPaths_.push_back(std::move(resolved));
    }
}

std::optional<std::string> FileUtils::fullPathForFilename(const std::string& path) const
{
    if (path.empty()) return std::nullopt;
    if (isAbsolute(path)) {
        if (isRegularFile(path)) return path;
        return std::nullopt;
    }
    // With root "assets" and search path "hd", "a.png" is tried as assets/a.png and then as
    // assets/hd/a.png.
    if (std::string direct = joinPath(root_, path); isRegularFile(direct)) return direct;
    for (const std::string& folder : searchPaths_) {
        if (std::string candidate = joinPath(folder, path); isRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

bool FileUtils::isFileExist(const std::string& path) const { return fullPathForFilename(path).has_value(); }

std::optional<std::string> FileUtils::readText(const std::string& path) const
{
    const auto fullPath = fullPathForFilename(path);
    if (!fullPath) return std::nullopt;
    std::ifstream file(*fullPath, std::ios::binary);
    if (!file) return std::nullopt;
    // Binary mode keeps the bytes as stored, line endings included. An empty file gives an empty
    // string, which callers can tell from nullopt.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return text;
}

} // namespace anvil
