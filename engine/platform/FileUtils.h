// The writable folder and the search paths through which every asset path is resolved.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace anvil {

/// Finds asset files through the search paths and names the app's writable folder.
class FileUtils {
public:
    /// root: the folder that relative search paths and relative file paths are taken from (the installed
    /// resources' parent).
    explicit FileUtils(std::string root = ".");

    /// The app's own folder for files it writes, ending in '/'.
    [[nodiscard]] const std::string& getWritablePath() const { return writablePath_; }
    void setWritablePath(const std::string& path);

    /// Adds a folder to look in, after the others unless front; a relative folder is taken from the root.
    void addSearchPath(const std::string& path, bool front = false);
    [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The first existing file for path: an absolute path as it is; a relative one taken from the root,
    /// then from each search path in order. nullopt if none.
    [[nodiscard]] std::optional<std::string> fullPathForFilename(const std::string& path) const;
    [[nodiscard]] bool isFileExist(const std::string& path) const;
    /// The whole file through the search paths, or nullopt.
    [[nodiscard]] std::optional<std::string> readText(const std::string& path) const;

private:
    std::string root_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

} // namespace anvil
