// Timed input scripts for the headless host: one event a line, at a time in game seconds.
#pragma once

#include <string>
#include <vector>

namespace host {

struct InputEvent {
    enum class Kind { Tap, Touch, Drag, Press, PressTitled, Key, Background, Foreground, Screenshot };
    double time = 0.0;
    Kind kind = Kind::Tap;
    float x = 0.0f;             ///< Touch, Drag: where the finger goes down, in design points
    float y = 0.0f;
    float toX = 0.0f;           ///< Drag: where it comes up
    float toY = 0.0f;
    double seconds = 0.0;       ///< Drag: game seconds from down to up
    std::string text;           ///< Press: widget name; PressTitled: button title; Key: key name; Screenshot: file
    int nth = 0;                ///< PressTitled: 0 the front-most such button, N the Nth from the top of the screen
    double awaySeconds = 0.0;   ///< Foreground: wall-clock seconds spent away
    int line = 0;
};

/// The latest time a script line may name, and the longest drag: the longest headless run.
inline constexpr double kLatestEventSeconds = 1e7;
/// The longest time away one `foreground` line may name (about 31 years).
inline constexpr double kLongestAwaySeconds = 1e9;
/// How far from the origin a touch or drag may be, in design points.
inline constexpr float kFarthestPoint = 100000.0f;

struct InputScript {
    std::vector<InputEvent> events; ///< in time order, as the lines are (a line before the one above is an error)
    std::string error;              ///< "FILE:LINE: what is wrong" when parsing failed
    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Reads a script: `TIME VERB ARGUMENTS` a line, `#` to the end of a line is a comment (outside quotes).
InputScript parseInputScript(const std::string& text, const std::string& fileName);
InputScript loadInputScript(const std::string& path);

} // namespace host
