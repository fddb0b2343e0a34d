// The size of every picture by path: real PNG files, or placeholders from the picture registry.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace anvil {

/// Knows how big each picture is. A path is looked up first as a PNG file through the search paths (its
/// size read from the header), then in the placeholder registry "pictures.json" (read at first use, from
/// the search paths or "res/"). A path that is neither has size 0 and is logged once.
class TextureCache {
public:
    enum class Source { File, Placeholder, Missing };

    /// What the cache learned about one path.
    struct Picture {
        Size size;
        Source source = Source::Missing;
        std::string fullPath; ///< the file found, for File pictures
    };

    /// The registry's file name.
    static constexpr const char* kRegistryFile = "pictures.json";
    /// No picture is wider or taller; a size or sheet coordinate past it is a fault in the file.
    static constexpr float kMaxPixels = 65536.0f;

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// What is known of the picture at path; an empty path is Missing without a log line.
    const Picture& getPicture(std::string_view path);
    [[nodiscard]] Size getPictureSize(std::string_view path) { return getPicture(path).size; }
    /// Whether path names a real picture or a placeholder.
    [[nodiscard]] bool hasPicture(std::string_view path) { return getPicture(path).source != Source::Missing; }

    /// Registers a placeholder size for a path (after the registry file, so it wins over it).
    void addPlaceholder(const std::string& path, const Size& size);
    /// Reads registry text, {"pictures": {path: [width, height]}}; registryName names it in log lines. Sizes
    /// already known win. A malformed registry adds nothing and logs one line; an entry that is not a pair of
    /// sizes from 0 to kMaxPixels is skipped with a line of its own. Returns false for a malformed registry.
    bool addPlaceholdersWithText(const std::string& text, const std::string& registryName);
    /// Forgets every size learned and the registry, so the next lookups read the files again.
    void removeAllPictures();

private:
    void loadRegistryOnce();
    Picture resolve(const std::string& path);

    bool registryLoaded_ = false;
    std::map<std::string, Size> placeholders_;
    std::map<std::string, Picture, std::less<>> pictures_;
};

} // namespace anvil
