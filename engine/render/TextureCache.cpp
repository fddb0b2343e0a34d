// Picture sizes from PNG headers and the placeholder registry.
#include "engine/render/TextureCache.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngHeader.h"

namespace anvil {
namespace {

std::optional<Size> readSizePair(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    const float width = value[0].get<float>();
    const float height = value[1].get<float>();
    if (width < 0.0f || height < 0.0f) return std::nullopt;
    return Size(width, height);
}

} // namespace

const TextureCache::Picture& TextureCache::getPicture(const std::string& path)
{
    static const Picture none;
    if (path.empty()) return none;
    const auto known = pictures_.find(path);
    if (known != pictures_.end()) return known->second;
    return pictures_.emplace(path, resolve(path)).first->second;
}

TextureCache::Picture TextureCache::resolve(const std::string& path)
{
    Picture picture;
    if (const std::optional<std::string> fullPath = files().fullPathForFilename(path)) {
        if (const std::optional<Size> size = readPngSize(*fullPath)) {
            picture.size = *size;
            picture.source = Source::File;
            picture.fullPath = *fullPath;
            return picture;
        }
        log("TextureCache: \"%s\" is not a PNG picture; trying the placeholders", fullPath->c_str());
    }
    loadRegistryOnce();
    const auto placeholder = placeholders_.find(path);
    if (placeholder != placeholders_.end()) {
        picture.size = placeholder->second;
        picture.source = Source::Placeholder;
        return picture;
    }
    log("TextureCache: no picture \"%s\" (neither a file nor a placeholder); it shows with size 0", path.c_str());
    return picture;
}

void TextureCache::loadRegistryOnce()
{
    if (registryLoaded_) return;
    registryLoaded_ = true;
    std::optional<std::string> text = files().readText(kRegistryFile);
    if (!text) text = files().readText(std::string("res/") + kRegistryFile);
    if (!text) {
        log("TextureCache: no picture registry \"%s\"; only real pictures have sizes", kRegistryFile);
        return;
    }
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    const bool wellFormed = !root.is_discarded() && root.is_object() && root.contains("pictures") &&
                            root["pictures"].is_object();
    if (!wellFormed) {
        log("TextureCache: picture registry \"%s\" is malformed: expected {\"pictures\": {path: [w, h]}}",
            kRegistryFile);
        return;
    }
    for (const auto& [path, value] : root["pictures"].items()) {
        const std::optional<Size> size = readSizePair(value);
        if (!size) {
            log("TextureCache: picture registry entry \"%s\" is not [width, height]; skipped", path.c_str());
            continue;
        }
        placeholders_.emplace(path, *size); // sizes added in code before the first lookup win
    }
}

void TextureCache::addPlaceholder(const std::string& path, const Size& size)
{
    placeholders_[path] = size;
    pictures_.erase(path);
}

void TextureCache::removeAllPictures()
{
    pictures_.clear();
    placeholders_.clear();
    registryLoaded_ = false;
}

} // namespace anvil
