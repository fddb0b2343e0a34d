// Picture sizes from PNG headers and the placeholder registry.
#include "engine/render/TextureCache.h"

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngHeader.h"

namespace anvil {
namespace {

/// A picture's [width, height], each from 0 to kMaxPixels.
std::optional<Size> readSizePair(const nlohmann::json& value)
{
    // The count is tested before the elements are read, since indexing a const JSON array past its
    // end is undefined. A bad pair gives nullopt, which lets addPlaceholdersWithText() skip that
    // entry and keep the others.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    const double width = value[0].get<double>();
    const double height = value[1].get<double>();
    const auto fits = [](double pixels) { return pixels >= 0.0 && pixels <= TextureCache::kMaxPixels; };
    if (!fits(width) || !fits(height)) return std::nullopt;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

} // namespace

// Each path is resolved once and the result kept, even when nothing was found, so a missing
// picture is logged once. A file that appears later goes unnoticed until addPlaceholder() for that
// path or removeAllPictures() drops the entry.
const TextureCache::Picture& TextureCache::getPicture(std::string_view path)
{
    static const Picture none;
    if (path.empty()) return none;
    const auto known = pictures_.find(path);
    if (known != pictures_.end()) return known->second;
    std::string name(path);
    Picture picture = resolve(name);
    return pictures_.emplace(std::move(name), std::move(picture)).first->second;
}

// A readable PNG wins over a placeholder of the same path. A file that is found but has no valid
// PNG header falls through to the placeholders, and when those fail too the default Picture is
// returned.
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
    // The registry is read only when a path first turns out to have no usable PNG.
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
    // Set before the reading, so a missing or malformed registry is tried and logged once and not
    // again for every picture without a file.
    registryLoaded_ = true;
    std::optional<std::string> text = files().readText(kRegistryFile);
    if (!text) text = files().readText(std::string("res/") + kRegistryFile);
    if (!text) {
        log("TextureCache: no picture registry \"%s\"; only real pictures have sizes", kRegistryFile);
        return;
    }
    addPlaceholdersWithText(*text, kRegistryFile);
}

bool TextureCache::addPlaceholdersWithText(const std::string& text, const std::string& registryName)
{
    // Read whole before anything is added, so a malformed registry adds nothing.
    std::vector<std::pair<std::string, std::optional<Size>>> entries;
    std::string fault;
    const bool read = readJsonDocument(text, fault, [&entries](const nlohmann::json& root, std::string& why) {
        // contains() guards the indexing: operator[] on a const object requires the key to exist.
        if (!root.is_object() || !root.contains("pictures") || !root["pictures"].is_object()) {
            why = "expected {\"pictures\": {path: [w, h]}}";
            return false;
        }
        for (const auto& [path, value] : root["pictures"].items()) entries.emplace_back(path, readSizePair(value));
        return true;
    });
    if (!read) {
        log("TextureCache: picture registry \"%s\" is malformed: %s", registryName.c_str(), fault.c_str());
        return false;
    }
    for (const auto& [path, size] : entries) {
        if (!size) {
            log("TextureCache: picture registry entry \"%s\" is not [width, height] from 0 to %g; skipped",
                path.c_str(), static_cast<double>(kMaxPixels));
            continue;
        }
        placeholders_.emplace(path, *size); // sizes added in code before the first lookup win
    }
    return true;
}

// Replaces a size the registry gave, where the registry's emplace() leaves an existing one alone.
// The kept result for the path is dropped so that the next getPicture() sees the new size, though
// a real PNG still comes first.
void TextureCache::addPlaceholder(const std::string& path, const Size& size)
{
    placeholders_[path] = size;
    pictures_.erase(path);
}

void TextureCache::removeAllPictures()
{
    pictures_.clear();
    placeholders_.clear();
    // Lets the next path without a PNG read the registry again; otherwise its sizes would stay
    // lost. Placeholders added in code do not come back by themselves.
    registryLoaded_ = false;
}

} // namespace anvil
