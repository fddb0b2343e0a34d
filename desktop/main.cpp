// klonkwerk: the game on the desktop.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Host.h"
#include "desktop/HostOptions.h"
#include "desktop/InputScript.h"

#if KW_WINDOW
#include "desktop/DrawingBackend.h"
#include "desktop/SoftwareRenderer.h"
#include "desktop/WindowRun.h"

// SDL opens the session bus for the window and libdbus keeps its globals until the process ends: the
// leak checker of sanitized builds is told that those are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseArguments(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "klonkwerk: %s\n", parsed.error.c_str());
        return 2;
    }
    host::HostOptions& options = parsed.options;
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
#if KW_WINDOW
        // A window plays until it is closed, unless told how long to stay open.
        const bool timed = std::find(args.begin(), args.end(), "--seconds") != args.end();
        return host::runWindowed(options, timed ? std::optional<double>(options.seconds) : std::nullopt);
#else
        std::fprintf(stderr, "klonkwerk: this build has no window (built without SDL2); run it with --headless\n");
        return 2;
#endif
    }

    // Declared before the game so that it outlives it: the folder goes once everything in it is closed.
    host::TemporaryDataDir temporary;
    if (options.dataDir.empty()) {
        std::string error;
        if (!temporary.create(error)) {
            std::fprintf(stderr, "klonkwerk: %s\n", error.c_str());
            return 1;
        }
        options.dataDir = temporary.path();
        std::fprintf(stderr, "klonkwerk: no --data-dir: this headless run plays in the fresh folder %s, removed at exit\n",
                     options.dataDir.c_str());
    }
    host::Host game(options);
#if KW_WINDOW
    // Headless runs draw only for screenshots, with the same renderer and font as the window.
    game.setEngineSetup([&](anvil::Engine& engine) {
        std::string error;
        if (host::SoftwareRenderer* renderer = host::installDrawingBackend(engine, options.dataDir, error))
            renderer->setShowPictureNames(options.debugNames);
        else
            std::fprintf(stderr, "klonkwerk: screenshots are off: %s\n", error.c_str());
    });
#endif
    std::string error;
    if (!game.start(error)) {
        std::fprintf(stderr, "klonkwerk: %s\n", error.c_str());
        return 1;
    }
    int code = game.runHeadless(script);
    if (!options.screenshot.empty()) {
        const std::string problem = host::screenshotProblem(options.screenshot);
        if (!problem.empty() || !game.writeScreenshot(options.screenshot)) {
            std::fprintf(stderr, "klonkwerk: could not write the screenshot '%s'%s\n", options.screenshot.c_str(),
                         problem.empty() ? "" : (": " + problem).c_str());
            code = 1;
        }
    }
    if (options.summary) std::printf("%s\n", game.summaryJson().c_str());
    return code;
}
