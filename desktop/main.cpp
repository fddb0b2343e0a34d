// klonkwerk: the game on the desktop.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Host.h"
#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseArguments(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "klonkwerk: %s\n", parsed.error.c_str());
        return 2;
    }
    const host::HostOptions& options = parsed.options;
    if (options.help) {
        std::fputs(host::usageText().c_str(), stdout);
        return 0;
    }

    host::InputScript script;
    if (!options.inputFile.empty()) {
        script = host::loadInputScript(options.inputFile);
        if (!script.ok()) {
            std::fprintf(stderr, "klonkwerk: %s\n", script.error.c_str());
            return 2;
        }
    }
    if (!options.headless) {
        std::fprintf(stderr, "klonkwerk: this build has no window yet; run it with --headless\n");
        return 2;
    }

    host::Host game(options);
    std::string error;
    if (!game.start(error)) {
        std::fprintf(stderr, "klonkwerk: %s\n", error.c_str());
        return 1;
    }
    const int code = game.runHeadless(script);
    if (!options.screenshot.empty() && !game.writeScreenshot(options.screenshot)) {
        std::fprintf(stderr, "klonkwerk: could not write the screenshot '%s'\n", options.screenshot.c_str());
    }
    if (options.summary) std::printf("%s\n", game.summaryJson().c_str());
    return code;
}
