// Timed input scripts for the headless host: one event a line, at a time in game seconds.
#pragma once

#include <string>
#include <vector>

namespace host {

struct InputEvent {
    enum class Kind { Tap, Touch, Press, Key, Background, Foreground, Screenshot };
    double time = 0.0;
    Kind kind = Kind::Tap;
    float x = 0.0f;             ///< Touch
    float y = 0.0f;
    std::string text;           ///< Press: widget name; Key: key name; Screenshot: file
    double awaySeconds = 0.0;   ///< Foreground: wall-clock seconds spent away
    int line = 0;
};

struct InputScript {
    std::vector<InputEvent> events; ///< sorted by time, stable
    std::string error;              ///< "FILE:LINE: what is wrong" when parsing failed
    [[nodiscard]] bool ok() const { return error.empty(); }
};

InputScript parseInputScript(const std::string& text, const std::string& fileName);
InputScript loadInputScript(const std::string& path);

} // namespace host
