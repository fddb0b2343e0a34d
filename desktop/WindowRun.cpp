// The windowed main loop: events, frames at 30 per second, background and return.
#include "desktop/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "desktop/DrawingBackend.h"
#include "desktop/Host.h"
#include "desktop/MixerAudio.h"
#include "desktop/SdlWindow.h"
#include "desktop/SoftwareRenderer.h"
#include "desktop/WindowInput.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the game in a window: opens it, starts the game with drawing and sound attached, then
// repeats polling, stepping and sleeping until something asks to stop. GameWindowEvents is called
// from inside poll and passes input on to WindowInput or the game, while closing only raises a
// flag that the loop reads. The closing work, screenshot and summary, happens after the loop while
// game and window still exist.
constexpr const char* kWindowTitle = "Klonkwerk";
// A frame that comes this late (a stall, a debugger) is not made up for.
constexpr float kLongestFrameSeconds = 0.25f;

} // namespace

GameWindowEvents::GameWindowEvents(Host& game, WindowInput& input) : game_(game), input_(input) {}

void GameWindowEvents::mousePressed(anvil::Vec2 pixel)
{
    if (!game_.isInBackground()) input_.mousePressed(pixel);
}

void GameWindowEvents::mouseMoved(anvil::Vec2 pixel)
{
    if (!game_.isInBackground()) input_.mouseMoved(pixel);
}

void GameWindowEvents::mouseReleased(anvil::Vec2 pixel)
{
    // A release that arrives in the background can be dropped, because hidden() has already
    // cancelled the press.
    if (!game_.isInBackground()) input_.mouseReleased(pixel);
}

void GameWindowEvents::wheelTurned(anvil::Vec2 pixel, float notches)
{
    if (!game_.isInBackground()) input_.mouseWheel(pixel, notches);
}

void GameWindowEvents::backPressed() { game_.keyBack(); }

void GameWindowEvents::hidden()
{
    // The touch is cancelled before the game enters the background, and a later release then finds
    // nothing pressed.
    input_.cancel();
    game_.enterBackground();
}

// The window's first showing finds the game in the foreground already, so it changes nothing.
void GameWindowEvents::shown() { game_.enterForeground(0.0); }

// The loop tests this flag at the top of its next round, so the current round still finishes.
void GameWindowEvents::closeRequested() { closing_ = true; }

int runWindowed(const HostOptions& options, std::optional<double> closeAfterSeconds)
{
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(kWindowTitle, options.frame, error);
    if (!window) {
        std::fprintf(stderr, "klonkwerk: %s\n", error.c_str());
        return 1;
    }
    if (!options.inputFile.empty())
        std::fprintf(stderr, "klonkwerk: input scripts play in --headless runs only; '%s' is not read\n",
                     options.inputFile.c_str());

    // The game goes before the window: its renderer shows frames in it.
    Host game(options);
    game.setRealClock(true);
    std::string backendError;
    // The setup returns nothing, so a drawing failure travels out through backendError and is
    // checked after start(). A sound failure is only printed and the game goes on.
    game.setEngineSetup([&](anvil::Engine& engine) {
        if (SoftwareRenderer* renderer = installDrawingBackend(engine, options.dataDir, backendError)) {
            renderer->setPresenter(window.get());
            renderer->setShowPictureNames(options.debugNames);
        }
        std::string soundError;
        if (!installSoundBackend(engine, soundError))
            std::fprintf(stderr, "klonkwerk: %s; the game plays silently\n", soundError.c_str());
    });
    if (!game.start(error)) {
        std::fprintf(stderr, "klonkwerk: %s\n", error.c_str());
        return 1;
    }
    if (!backendError.empty()) {
        std::fprintf(stderr, "klonkwerk: cannot draw the game: %s\n", backendError.c_str());
        return 1;
    }

    WindowInput input;
    GameWindowEvents events(game, input);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Host::kFramesPerSecond));
    const Clock::time_point started = Clock::now();
    Clock::time_point last = started;
    Clock::time_point next = started;
    while (!events.isClosing() && !anvil::director().isEndRequested()) {
        // The fit is refreshed before polling so that mouse pixels are mapped with the window's
        // present size.
        input.setFit(window->fit());
        window->poll(events);
        const Clock::time_point now = Clock::now();
        if (closeAfterSeconds && std::chrono::duration<double>(now - started).count() >= *closeAfterSeconds) break;
        // A stall of two seconds advances the game by 0.25 seconds only.
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kLongestFrameSeconds);
        // This moves on in the background too, so the time spent there does not arrive as one
        // large step on return.
        last = now;
        if (!game.isInBackground()) game.stepFrame(dt);
        next += period;
        // Being late by up to one period keeps the beat, and the next sleep returns at once to
        // catch up. Beyond that the missed beats are dropped, or frames would run in a burst.
        if (next < Clock::now() - period) next = Clock::now(); // fell behind: start the beat afresh
        std::this_thread::sleep_until(next);
    }

    int code = 0;
    // A run that ends while hidden returns to the foreground before the screenshot and summary are
    // taken.
    if (game.isInBackground()) game.enterForeground(0.0);
    if (!options.screenshot.empty() && !game.writeScreenshot(options.screenshot)) {
        std::fprintf(stderr, "klonkwerk: could not write the screenshot '%s'\n", options.screenshot.c_str());
        // A failed screenshot changes the exit code but does not stop the summary.
        code = 1;
    }
    if (options.summary) std::printf("%s\n", game.summaryJson().c_str());
    return code;
}

} // namespace host
