// The frames of every loaded sprite sheet, by frame name.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/base/StringMap.h"
#include "engine/render/SpriteFrame.h"

namespace anvil {

/// Loads our sheet files and answers frame lookups by name. A sheet is a JSON file (its path keeps the
/// ".plist" name the game quotes): {"picture": "sheet.png", "frames": {"name.png": {"x":0,"y":0,"w":10,"h":10}}}.
/// Draw commands of nodes that show a frame carry the frame's name as their picture (and any source
/// rectangle within the frame); a backend resolves the name here to the sheet picture and its rectangle.
class SpriteFrameCache {
public:
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    /// Loads a sheet through the search paths. A missing or malformed sheet adds no frame, logs one line
    /// naming the file and the fault, and returns false. Loading a loaded sheet again does nothing.
    bool addSpriteFramesWithFile(const std::string& sheetPath);
    /// Loads a sheet from its text; sheetName only names it in log lines and in isSheetLoaded.
    bool addSpriteFramesWithText(const std::string& text, const std::string& sheetName);
    /// Adds or replaces one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame of that name, or null. The cache keeps it; callers that store it retain it.
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    [[nodiscard]] bool hasFrame(std::string_view name) const;
    [[nodiscard]] bool isSheetLoaded(const std::string& sheetPath) const;
    [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }

    /// Forgets every frame and sheet.
    void removeSpriteFrames();

    /// For nodes asked to show a frame that is not there: true the first time a name is reported, so each
    /// missing frame is logged once.
    bool noteMissingFrame(std::string_view name);

private:
    StringMap<RefPtr<SpriteFrame>> frames_;
    std::set<std::string> sheets_;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace anvil
