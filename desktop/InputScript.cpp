// Parsing of input scripts.
#include "desktop/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace host {

InputScript parseInputScript(const std::string& text, const std::string& fileName)
{
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string timeText;
        if (!(in >> timeText)) continue;
        auto fail = [&](const std::string& what) {
            script.error = fileName + ":" + std::to_string(number) + ": " + what;
            script.events.clear();
            return script;
        };

        InputEvent event;
        event.line = number;
        const auto [end, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), event.time);
        if (ec != std::errc() || end != timeText.data() + timeText.size() || !std::isfinite(event.time) ||
            event.time < 0)
            return fail("bad time '" + timeText + "'");
        std::string verb;
        if (!(in >> verb)) return fail("missing event after the time");
        if (verb == "tap") {
            event.kind = InputEvent::Kind::Tap;
        } else if (verb == "touch") {
            event.kind = InputEvent::Kind::Touch;
            if (!(in >> event.x >> event.y)) return fail("touch needs X Y in design points");
        } else if (verb == "press") {
            event.kind = InputEvent::Kind::Press;
            if (!(in >> event.text)) return fail("press needs a widget name");
        } else if (verb == "key") {
            event.kind = InputEvent::Kind::Key;
            if (!(in >> event.text) || event.text != "back") return fail("key needs 'back'");
        } else if (verb == "background") {
            event.kind = InputEvent::Kind::Background;
        } else if (verb == "foreground") {
            event.kind = InputEvent::Kind::Foreground;
            if (!(in >> event.awaySeconds) || !std::isfinite(event.awaySeconds))
                return fail("foreground needs the seconds spent away");
        } else if (verb == "screenshot") {
            event.kind = InputEvent::Kind::Screenshot;
            if (!(in >> event.text)) return fail("screenshot needs a file name");
        } else {
            return fail("unknown event '" + verb + "'");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "'");
        script.events.push_back(std::move(event));
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return script;
}

InputScript loadInputScript(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        InputScript script;
        script.error = "cannot read input file '" + path + "'";
        return script;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        InputScript script;
        script.error = "cannot read input file '" + path + "'";
        return script;
    }
    return parseInputScript(text.str(), path);
}

} // namespace host
