// Sheet loading and frame lookup.
#include "engine/render/SpriteFrameCache.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace anvil {
namespace {

// Turns a sheet's JSON into named frames and answers lookups by name. The text passes through
// readSheet(), readFrame() and readPixels(), which fill a ParsedSheet or write a fault for the
// log; only a complete sheet goes on to SpriteFrame::create() and addSpriteFrame(). All sheets
// share one map of names, so a later frame replaces an earlier one of the same name. A set of
// loaded sheets spares a second load by path, and a set of reported names keeps a missing frame
// from being logged twice.
struct ParsedFrame {
    std::string name;
    Rect rect;
};

struct ParsedSheet {
    std::string picture;
    std::vector<ParsedFrame> frames;
};

constexpr double kMaxPixels = TextureCache::kMaxPixels;

/// A coordinate or size in the sheet's picture: a number from 0 to kMaxPixels.
std::optional<float> readPixels(const nlohmann::json& object, const char* key, std::string& fault)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        fault = "needs numbers x, y, w and h";
        return std::nullopt;
    }
    const double value = it->get<double>();
    if (value < 0.0) {
        fault = "has a negative coordinate or size";
        return std::nullopt;
    }
    // Written as a negation so that NaN, which fails every comparison, is turned away as well;
    // value > kMaxPixels would let it through.
    if (!(value <= kMaxPixels)) {
        fault = "has a coordinate or size above " + std::to_string(static_cast<int>(kMaxPixels)) + " pixels";
        return std::nullopt;
    }
    return static_cast<float>(value);
}

bool readFrame(const std::string& name, const nlohmann::json& value, ParsedSheet& sheet, std::string& fault)
{
    if (name.empty()) {
        fault = "a frame has an empty name";
        return false;
    }
    if (!value.is_object()) {
        fault = "frame \"" + name + "\" is not an object";
        return false;
    }
    std::array<float, 4> numbers{};
    // The keys stand in the order of Rect's arguments: {"x":0,"y":2,"w":10,"h":8} becomes Rect(0,
    // 2, 10, 8).
    const std::array<const char*, 4> keys{"x", "y", "w", "h"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string what;
        const std::optional<float> number = readPixels(value, keys[i], what);
        if (!number) {
            fault = "frame \"" + name + "\" " + what;
            return false;
        }
        numbers[i] = *number;
    }
    sheet.frames.push_back({name, Rect(numbers[0], numbers[1], numbers[2], numbers[3])});
    return true;
}

bool readSheet(const nlohmann::json& root, ParsedSheet& sheet, std::string& fault)
{
    if (!root.is_object()) {
        fault = "the sheet is not a JSON object";
        return false;
    }
    const auto picture = root.find("picture");
    // get_ref() throws when the value is not a string, so the type test has to come before it.
    if (picture == root.end() || !picture->is_string() || picture->get_ref<const std::string&>().empty()) {
        fault = "missing \"picture\" (the sheet's picture path)";
        return false;
    }
    sheet.picture = picture->get<std::string>();
    const auto frames = root.find("frames");
    if (frames == root.end() || !frames->is_object()) {
        fault = "missing \"frames\" object";
        return false;
    }
    // The first bad frame ends the reading; frames already in the sheet are dropped with it by the
    // caller. An empty "frames" object is accepted and gives a loaded sheet without frames.
    for (const auto& [name, value] : frames->items())
        if (!readFrame(name, value, sheet, fault)) return false;
    return true;
}

} // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath)
{
    // Only a sheet that was read in full is recorded, so a missing or malformed one is tried and
    // logged again on each call.
    if (isSheetLoaded(sheetPath)) return true;
    const std::optional<std::string> text = files().readText(sheetPath);
    if (!text) {
        log("SpriteFrameCache: sprite sheet \"%s\": file not found", sheetPath.c_str());
        return false;
    }
    return addSpriteFramesWithText(*text, sheetPath);
}

// Does not ask isSheetLoaded(), so text given again under the same sheetName is parsed again and
// its frames replace the earlier ones.
bool SpriteFrameCache::addSpriteFramesWithText(const std::string& text, const std::string& sheetName)
{
    // The whole sheet is read before anything is added, so a fault leaves the cache as it was.
    ParsedSheet sheet;
    std::string fault;
    if (!readJsonDocument(text, fault, [&sheet](const nlohmann::json& root, std::string& why) {
            return readSheet(root, sheet, why);
        })) {
        log("SpriteFrameCache: sprite sheet \"%s\" is malformed: %s", sheetName.c_str(), fault.c_str());
        return false;
    }
    for (const ParsedFrame& parsed : sheet.frames) {
        if (SpriteFrame* frame = SpriteFrame::create(parsed.name, sheet.picture, parsed.rect))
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

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const
{
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::hasFrame(std::string_view name) const { return frames_.contains(name); }

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetPath) const { return sheets_.count(sheetPath) != 0; }

// The sheet names must go together with the frames: if they stayed, addSpriteFramesWithFile()
// would return true for a sheet whose frames are gone.
void SpriteFrameCache::removeSpriteFrames()
{
    frames_.clear();
    sheets_.clear();
    reportedMissing_.clear();
}

bool SpriteFrameCache::noteMissingFrame(std::string_view name)
{
    if (reportedMissing_.contains(name)) return false;
    reportedMissing_.emplace(name);
    return true;
}

} // namespace anvil
