// Sheet loading and frame lookup.
#include "engine/render/SpriteFrameCache.h"

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace anvil {
namespace {

struct ParsedFrame {
    std::string name;
    Rect rect;
};

struct ParsedSheet {
    std::string picture;
    std::vector<ParsedFrame> frames;
};

std::optional<float> readNumber(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return it->get<float>();
}

/// Parses the whole sheet before anything is added, so a fault leaves the cache as it was.
std::optional<ParsedSheet> parseSheet(const std::string& text, std::string& fault)
{
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        fault = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        fault = "the sheet is not a JSON object";
        return std::nullopt;
    }
    ParsedSheet sheet;
    const auto picture = root.find("picture");
    if (picture == root.end() || !picture->is_string() || picture->get<std::string>().empty()) {
        fault = "missing \"picture\" (the sheet's picture path)";
        return std::nullopt;
    }
    sheet.picture = picture->get<std::string>();
    const auto frames = root.find("frames");
    if (frames == root.end() || !frames->is_object()) {
        fault = "missing \"frames\" object";
        return std::nullopt;
    }
    for (const auto& [name, value] : frames->items()) {
        if (name.empty()) {
            fault = "a frame has an empty name";
            return std::nullopt;
        }
        if (!value.is_object()) {
            fault = "frame \"" + name + "\" is not an object";
            return std::nullopt;
        }
        const auto x = readNumber(value, "x");
        const auto y = readNumber(value, "y");
        const auto w = readNumber(value, "w");
        const auto h = readNumber(value, "h");
        if (!x || !y || !w || !h) {
            fault = "frame \"" + name + "\" needs numbers x, y, w and h";
            return std::nullopt;
        }
        if (*x < 0.0f || *y < 0.0f || *w < 0.0f || *h < 0.0f) {
            fault = "frame \"" + name + "\" has a negative coordinate or size";
            return std::nullopt;
        }
        sheet.frames.push_back({name, Rect(*x, *y, *w, *h)});
    }
    return sheet;
}

} // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath)
{
    if (isSheetLoaded(sheetPath)) return true;
    const std::optional<std::string> text = files().readText(sheetPath);
    if (!text) {
        log("SpriteFrameCache: sprite sheet \"%s\": file not found", sheetPath.c_str());
        return false;
    }
    return addSpriteFramesWithText(*text, sheetPath);
}

bool SpriteFrameCache::addSpriteFramesWithText(const std::string& text, const std::string& sheetName)
{
    std::string fault;
    const std::optional<ParsedSheet> sheet = parseSheet(text, fault);
    if (!sheet) {
        log("SpriteFrameCache: sprite sheet \"%s\" is malformed: %s", sheetName.c_str(), fault.c_str());
        return false;
    }
    for (const ParsedFrame& parsed : sheet->frames) {
        if (SpriteFrame* frame = SpriteFrame::create(parsed.name, sheet->picture, parsed.rect))
            addSpriteFrame(frame, parsed.name);
    }
    sheets_.insert(sheetName);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame == nullptr) return;
    frames_[name] = frame;
    reportedMissing_.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::hasFrame(const std::string& name) const { return frames_.count(name) != 0; }

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetPath) const { return sheets_.count(sheetPath) != 0; }

void SpriteFrameCache::removeSpriteFrames()
{
    frames_.clear();
    sheets_.clear();
    reportedMissing_.clear();
}

bool SpriteFrameCache::noteMissingFrame(const std::string& name) { return reportedMissing_.insert(name).second; }

} // namespace anvil
