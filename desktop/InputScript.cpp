// Parsing of input scripts: one table of verbs, each with the reader of its arguments.
#include "desktop/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace host {
namespace {

using Kind = InputEvent::Kind;

/// Reads a verb's arguments into the event; returns what is wrong with them, empty when nothing is.
using ArgumentReader = std::string (*)(std::istream& in, InputEvent& event);

// One row of kVerbs. The kind is stored in the event before read runs, so a reader may replace it,
// as readPress does for a quoted title.
struct Verb {
    std::string_view name;
    Kind kind;
    ArgumentReader read;
};

/// A point's coordinate, in design points: far beyond any screen is a mistake in the script.
bool readCoordinate(std::istream& in, float& value)
{
    // The limit itself is allowed on both sides of the origin: 100000 and -100000 pass, 100001
    // does not.
    return static_cast<bool>(in >> value) && std::isfinite(value) && std::fabs(value) <= kFarthestPoint;
}

/// A span of game seconds, from 0 to the limit.
bool readSeconds(std::istream& in, double& value, double limit)
{
    return static_cast<bool>(in >> value) && std::isfinite(value) && value >= 0.0 && value <= limit;
}

std::string limitText(double limit)
{
    // Fixed notation with no decimals writes 10000000, where a stream's default format would write
    // 1e+07.
    std::ostringstream text;
    text << std::fixed;
    text.precision(0);
    text << limit;
    return text.str();
}

// Words after such a verb are not looked at here; parseInputScript refuses them as unexpected.
std::string readNothing(std::istream&, InputEvent&) { return {}; }

std::string readTouch(std::istream& in, InputEvent& event)
{
    if (!readCoordinate(in, event.x) || !readCoordinate(in, event.y))
        return "touch needs X Y in design points, from -" + limitText(kFarthestPoint) + " to " +
               limitText(kFarthestPoint);
    return {};
}

std::string readDrag(std::istream& in, InputEvent& event)
{
    // The order of the reads is the order on the line, and the first one that fails ends the
    // chain.
    if (!readCoordinate(in, event.x) || !readCoordinate(in, event.y) || !readCoordinate(in, event.toX) ||
        !readCoordinate(in, event.toY) || !readSeconds(in, event.seconds, kLatestEventSeconds))
        return "drag needs X1 Y1 X2 Y2 in design points and the SECONDS it lasts";
    return {};
}

/// `press NAME` presses a widget by name; `press "Title" [N]` a button by its title.
std::string readPress(std::istream& in, InputEvent& event)
{
    in >> std::ws;
    // At the end of the line peek gives end-of-file, which is no quote, so a bare `press` lands in
    // this branch and fails at the read.
    if (in.peek() != '"') {
        if (!(in >> event.text)) return "press needs a widget name or a \"button title\"";
        return {};
    }
    // The table can only say Press for this verb; the opening quote is what makes it a titled one.
    event.kind = Kind::PressTitled;
    in.get();
    std::getline(in, event.text, '"');
    // getline meets the end of the stream only when it found no closing quote. A quote that is the
    // line's last character is consumed without setting eof.
    if (in.eof()) return "press: the title has no closing quote";
    if (event.text.empty()) return "press needs a widget name or a \"button title\"";
    in >> std::ws;
    // Without a count nth keeps its default of 0, the front-most button.
    if (in.eof()) return {};
    // A written 0 is refused, since 0 is what a missing count means; `press "OK" 2` sets nth to 2.
    if (!(in >> event.nth) || event.nth < 1) return "press \"" + event.text + "\" takes a count of 1 or more";
    return {};
}

std::string readKey(std::istream& in, InputEvent& event)
{
    if (!(in >> event.text) || event.text != "back") return "key needs 'back'";
    return {};
}

std::string readForeground(std::istream& in, InputEvent& event)
{
    if (!readSeconds(in, event.awaySeconds, kLongestAwaySeconds))
        return "foreground needs the seconds spent away, from 0 to " + limitText(kLongestAwaySeconds);
    return {};
}

std::string readFile(std::istream& in, InputEvent& event)
{
    // The name is a single word: in `screenshot my run.png` the rest, `run.png`, is refused by the
    // caller.
    if (!(in >> event.text)) return "screenshot needs a file name";
    return {};
}

// PressTitled has no row of its own, because readPress sets it. Names must match whole and in the
// same case.
constexpr Verb kVerbs[] = {
    {"tap", Kind::Tap, readNothing},
    {"touch", Kind::Touch, readTouch},
    {"drag", Kind::Drag, readDrag},
    {"press", Kind::Press, readPress},
    {"key", Kind::Key, readKey},
    {"background", Kind::Background, readNothing},
    {"foreground", Kind::Foreground, readForeground},
    {"screenshot", Kind::Screenshot, readFile},
};

/// The line without its comment: from the first '#' that stands outside double quotes.
std::string_view withoutComment(std::string_view line)
{
    // `press "Level #3" # note` keeps the first '#', as one quote is open there, and is cut at the
    // second. After an unclosed quote nothing is cut, so readPress sees the whole rest.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

} // namespace

InputScript parseInputScript(const std::string& text, const std::string& fileName)
{
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a message is the one an editor
        // shows.
        ++number;
        std::istringstream in{std::string(withoutComment(line))};
        std::string timeText;
        if (!(in >> timeText)) continue;
        // The first bad line ends the parse, and the events read so far are dropped: a caller gets
        // the whole script or an error, never a part.
        auto fail = [&](const std::string& what) {
            script.error = fileName + ":" + std::to_string(number) + ": " + what;
            script.events.clear();
            return script;
        };

        InputEvent event;
        event.line = number;
        // The whole word must be a number: `1.5s` stops at the s and is refused. from_chars also
        // accepts `inf` and `nan`, hence the isfinite test.
        const auto [end, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), event.time);
        if (ec != std::errc() || end != timeText.data() + timeText.size() || !std::isfinite(event.time) ||
            event.time < 0)
            return fail("bad time '" + timeText + "'");
        if (event.time > kLatestEventSeconds)
            return fail("time " + timeText + " is past the longest run, " + limitText(kLatestEventSeconds) + " seconds");
        // Equal times are allowed, and such events keep the order of their lines.
        if (!script.events.empty() && event.time < script.events.back().time)
            return fail("time " + timeText + " comes before the time of line " + std::to_string(script.events.back().line));
        std::string verb;
        if (!(in >> verb)) return fail("missing event after the time");
        const auto* known = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) { return v.name == verb; });
        if (known == std::end(kVerbs)) return fail("unknown event '" + verb + "'");
        // This must come before the reader runs, or it would undo the change to PressTitled.
        event.kind = known->kind;
        if (std::string wrong = known->read(in, event); !wrong.empty()) return fail(wrong);
        std::string extra;
        // Each reader stops after its own arguments, so a word still left is a mistake: `tap 5`
        // fails here.
        if (in >> extra) return fail("unexpected '" + extra + "'");
        script.events.push_back(std::move(event));
    }
    return script;
}

InputScript loadInputScript(const std::string& path)
{
    std::error_code ignored;
    // On Linux a folder can be opened as a file and fails only when read, so it is caught first.
    // The error_code form does not throw; a missing path gives false and is reported by the open
    // below.
    if (std::filesystem::is_directory(path, ignored)) {
        InputScript script;
        script.error = "cannot read input file '" + path + "': it is a folder";
        return script;
    }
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
    // An empty text gives a script with no events and no error. The path becomes the FILE part of
    // messages.
    return parseInputScript(text.str(), path);
}

} // namespace host
