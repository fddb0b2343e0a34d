// Fuzz entry of the desktop host's input script.
#include <algorithm>
#include <string>

#include "desktop/InputScript.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

// Parses the bytes as an input script and checks that a failed parse keeps no events and that
// events come in time order.
void readInputScript(std::string_view bytes)
{
    const host::InputScript script = host::parseInputScript(std::string(bytes), "fuzz.txt");
    if (!script.ok() && !script.events.empty()) broken("a script with an error kept events");
    const auto byTime = [](const host::InputEvent& a, const host::InputEvent& b) { return a.time < b.time; };
    // Events with equal times pass, since byTime is a strict comparison.
    if (!std::is_sorted(script.events.begin(), script.events.end(), byTime)) broken("events out of time order");
}

} // namespace fuzz
