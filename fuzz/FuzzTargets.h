// The readers under fuzzing: each one's entry takes raw bytes and hands them to the game's own reader.
#pragma once

#include <span>
#include <string_view>

namespace fuzz {

/// One reader under fuzzing. run() feeds the bytes to the same functions the game calls and stops the
/// program (a sanitizer report or an abort) on a fault; bad input that is reported as the reader documents
/// is no fault. The name is the folder of the target's seeds and regression inputs.
struct Target {
    std::string_view name;
    void (*run)(std::string_view bytes);
};

/// Every target, in a fixed order.
[[nodiscard]] std::span<const Target> targets();
/// The target of that name, or null.
[[nodiscard]] const Target* findTarget(std::string_view name);

// The entries, one per reader.
void readLayout(std::string_view bytes);      ///< a layout file, built into a tree and its timeline played
void readSpriteSheet(std::string_view bytes); ///< a sprite sheet
void readPictureList(std::string_view bytes); ///< the picture-size list (res/pictures.json)
void readStoredValue(std::string_view bytes); ///< "TYPE\nTEXT": a row of the key-value store, read as every type
void readItemCells(std::string_view bytes);   ///< one row of the item file, a cell a line, built into an item
void readInputScript(std::string_view bytes); ///< the host's input script

} // namespace fuzz
