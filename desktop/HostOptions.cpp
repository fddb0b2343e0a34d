// Parsing of the klonkwerk command line.
#include "desktop/HostOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "desktop/SceneLauncher.h"

namespace host {
namespace {

// Turns the command line into HostOptions in one pass and works out the default data folder. An
// option with a value takes the next argument and checks it, and the first bad one ends the pass
// with a one-line error. Numbers go through parseNumber, which must use up the whole text, so
// "10s" and an empty text are refused. The default folder is chosen after the pass, because
// --headless may stand anywhere among the arguments.
template <class T>
bool parseNumber(const std::string& text, T& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

bool parseFrame(const std::string& text, anvil::Size& out)
{
    const auto x = text.find('x');
    // Splits at the first x: "640x1136" gives 640 and 1136, while "640x1136x2" leaves "1136x2",
    // which parseNumber refuses.
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    // Both limits are allowed sizes, and out is written only once everything has passed.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

} // namespace

ParseResult parseArguments(const std::vector<std::string>& args)
{
    ParseResult result;
    HostOptions& o = result.options;
    // Returns the result as it stands, so options read before the bad argument are still in it
    // beside the error.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i past the value, so the loop does not read it as an option. Whatever comes next
        // is taken, even text that starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--summary") {
            o.summary = true;
        } else if (arg == "--debug-names") {
            o.debugNames = true;
        } else if (arg == "--start-time") {
            std::int64_t ms = 0;
            // The tests run from left to right, so the range is checked only on a number that was
            // read; startTimeMs stays unset until all have passed.
            if (!value(v) || !parseNumber(v, ms) || ms < 0 || ms > kLatestStartTimeMs)
                return fail("--start-time needs milliseconds since the epoch, from 0 to " +
                            std::to_string(kLatestStartTimeMs));
            o.startTimeMs = ms;
        } else if (arg == "--seconds") {
            // from_chars also reads "inf" and "nan", and nan is neither below 0 nor above the
            // limit, so isfinite has to catch it.
            if (!value(v) || !parseNumber(v, o.seconds) || !std::isfinite(o.seconds) || o.seconds < 0 ||
                o.seconds > 1e7)
                return fail("--seconds needs a number of seconds from 0 to 10000000");
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (arg == "--frame") {
            if (!value(v) || !parseFrame(v, o.frame)) return fail("--frame needs WIDTHxHEIGHT in pixels, for example 640x1136");
        } else if (arg == "--input") {
            if (!value(v) || v.empty()) return fail("--input needs a script file");
            o.inputFile = v;
        } else if (arg == "--tap-rate") {
            // The upper limit of 30 comes to one tap a frame at the host's 30 frames per second.
            if (!value(v) || !parseNumber(v, o.tapRate) || !std::isfinite(o.tapRate) || o.tapRate < 0 || o.tapRate > 30)
                return fail("--tap-rate needs taps per second from 0 to 30");
        } else if (arg == "--scene") {
            if (!value(v)) return fail("--scene needs a scene: " + launchableSceneList());
            // Checked here so that a misspelt name fails before an engine is made.
            if (!isLaunchableScene(v)) return fail("unknown scene '" + v + "'; the scenes are " + launchableSceneList());
            o.scene = v;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a PNG file name");
            o.screenshot = v;
        } else {
            return fail("unknown argument '" + arg + "' (try --help)");
        }
    }
    // A headless run plays on a simulated clock: it never touches the player's own folder unless told to.
    if (o.dataDir.empty() && !o.headless) o.dataDir = defaultDataDir();
    // A headless run without --data-dir comes back with an empty dataDir, which the caller must
    // fill in before Host::start().
    return result;
}

std::string usageText()
{
    // The defaults and scene names in this text are written out by hand, so a change to the
    // options has to be repeated here.
    return "usage: klonkwerk [options]\n"
           "  (no options)        open the game's window and play\n"
           "  --headless          run without a window on a simulated clock, as fast as possible\n"
           "  --seconds S         game time to run headless (default 10); with a window, close after S seconds\n"
           "  --start-time MS     headless: clock start, milliseconds since the epoch (default now)\n"
           "  --data-dir DIR      the game's writable folder (default $XDG_DATA_HOME/klonkwerk; headless: a fresh\n"
           "                      temporary folder, removed at exit)\n"
           "  --frame WxH         screen size in pixels (default 640x1136)\n"
           "  --input FILE        timed input script, one event a line: '2.5 tap', '3 touch X Y',\n"
           "                      '3 drag X1 Y1 X2 Y2 SECONDS', '4 press NAME', '4 press \"Title\" [N]',\n"
           "                      '5 key back', '6 background', '7 foreground SECONDS', '8 screenshot FILE'\n"
           "  --tap-rate N        N manual taps per second at the tap band\n"
           "  --screenshot FILE   write a PNG of the screen after the run\n"
           "  --debug-names       write each picture's file name over it\n"
           "  --scene NAME        open one mini-game or visitor on its own instead of the game:\n"
           "                      monster, guide, ufo, balloon-visitor or ufo-visitor\n"
           "  --summary           print one JSON line with the game's figures at the end\n";
}

std::string defaultDataDir()
{
    // A variable that is set but empty counts as missing. With only HOME=/home/me the folder is
    // /home/me/.local/share/klonkwerk; with neither variable it lies under the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/klonkwerk";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/klonkwerk";
    return ".klonkwerk";
}

} // namespace host
