// The window: the program opens, plays and closes under a display; events become game input; no display
// gives one line. ctest runs the display cases again under xvfb-run, so they run where there is no screen.
#if KW_WINDOW

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "desktop/Host.h"
#include "desktop/SdlWindow.h"
#include "desktop/WindowInput.h"
#include "desktop/WindowRun.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/director/Director.h"
#include "HostProcess.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

// The test opens SDL's window system in this process too; libdbus keeps its globals to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// LeakSanitizer calls this hook for its options. The setting keeps it from printing the list of
// suppressions that matched.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace host {
namespace {

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// What one run of the program left behind. The exit code starts at -1, so an unfilled result does
// not look like success.
struct RunResult {
    int exitCode = -1;
    std::string out;
    double seconds = 0.0;
};

/// Runs the program with a shell word list of arguments, standard output and errors together, and times it.
RunResult runHost(const std::string& arguments, const std::string& environment = "")
{
    // The clock covers the whole process, start-up and shutdown included, so the time is an upper
    // bound on how long the window was open.
    const auto started = std::chrono::steady_clock::now();
    host::testing::HostOutput output = host::testing::runHost(arguments, host::testing::HostErrors::Kept, environment);
    RunResult result;
    result.exitCode = output.exitCode;
    result.out = std::move(output.out);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

TEST(WindowRun, OpensPlaysAFewSecondsAndClosesCleanly)
{
    if (!hasDisplay()) GTEST_SKIP() << "no display here; ctest runs this under xvfb-run";
    anvil::testing::TempFolder folder;
    const RunResult run = runHost("--seconds 3 --summary --data-dir " + folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The lower bound shows that the program really stayed open for its three seconds. The upper
    // one is wide, leaving room for slow start-up on a busy machine.
    EXPECT_GE(run.seconds, 2.9);
    EXPECT_LT(run.seconds, 60.0);
    // Log lines may come before the summary, so parsing starts at the last opening brace. This
    // works while the summary is a flat object; a nested one would move the start inside it.
    const auto lineStart = run.out.rfind('{');
    ASSERT_NE(lineStart, std::string::npos) << run.out;
    // With exceptions turned off, bad JSON gives a discarded value. The next check then fails and
    // prints the program's output.
    const nlohmann::json summary = nlohmann::json::parse(run.out.substr(lineStart), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.out;
    // The splash is over within a second: the main scene plays in the window.
    EXPECT_EQ(summary["scene"], "MainScene");
    // Thirty frames in three seconds is a low bar, so slow software drawing does not fail the
    // test.
    EXPECT_GE(summary["frames"].get<int>(), 30);
    EXPECT_TRUE(folder.exists("sdcard"));
}

/// Writes down what the window reports.
class RecordingEvents final : public WindowEvents {
public:
    void mousePressed(anvil::Vec2 p) override { heard.push_back("press " + where(p)); }
    void mouseMoved(anvil::Vec2 p) override { heard.push_back("move " + where(p)); }
    void mouseReleased(anvil::Vec2 p) override { heard.push_back("release " + where(p)); }
    void wheelTurned(anvil::Vec2 p, float notches) override
    {
        // Notches are cut to a whole number, which is exact for the whole turns sent here. The
        // sign stays and gives the direction.
        heard.push_back("wheel " + where(p) + " " + std::to_string(static_cast<int>(notches)));
    }
    void backPressed() override { heard.emplace_back("back"); }
    void hidden() override { heard.emplace_back("hidden"); }
    void shown() override { heard.emplace_back("shown"); }
    void closeRequested() override { heard.emplace_back("close"); }

    // All kinds of event go into one list as text, so their order relative to each other is
    // checked too.
    std::vector<std::string> heard;

private:
    static std::string where(anvil::Vec2 p)
    {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

SDL_Event windowEvent(Uint8 what)
{
    // SDL_Event is a union, so it is zeroed first and then filled through the member that matches
    // its type. The helpers below do the same.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event motionEvent(Uint32 state, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The state is a mask of the buttons held during the move; zero means hovering.
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event wheelEvent(float notches, Uint32 direction, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // The whole and the precise notch counts are both filled in so that they agree, whichever one
    // is read.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = direction;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
}

SDL_Event keyUp(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = key;
    return event;
}

TEST(WindowRun, WindowEventsBecomeGameInput)
{
    if (!hasDisplay()) GTEST_SKIP() << "no display here; ctest runs this under xvfb-run";
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open("Klonkwerk", {640.0f, 1136.0f}, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_GT(window->getZoom(), 0.0f);
    EXPECT_LE(window->getZoom(), 1.0f);
    // The window system's own events about the new window go first.
    RecordingEvents opening;
    // Ten polls with 20 ms between them give the window system about 200 ms to report the new
    // window. Those events go to a separate recorder and cannot mix with the expected ones.
    for (int i = 0; i < 10; ++i) {
        window->poll(opening);
        SDL_Delay(20);
    }

    // Fifteen events go in and twelve reports come out. The hovering move, the A key and one half
    // of the side button's click give nothing. Minimizing reports the same as hiding, restoring
    // the same as showing, and the side button and Escape both mean back.
    SDL_Event events[] = {
        windowEvent(SDL_WINDOWEVENT_MINIMIZED),
        windowEvent(SDL_WINDOWEVENT_RESTORED),
        buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
        motionEvent(SDL_BUTTON_LMASK, 15, 25),
        motionEvent(0, 99, 99), // hovering
        buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 15, 25),
        wheelEvent(2.0f, SDL_MOUSEWHEEL_NORMAL, 30, 40),
        wheelEvent(1.0f, SDL_MOUSEWHEEL_FLIPPED, 30, 40), // "natural" scrolling reports the other way round
        buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1),
        buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 1, 1),
        keyUp(SDLK_a),
        keyUp(SDLK_ESCAPE),
        windowEvent(SDL_WINDOWEVENT_HIDDEN),
        windowEvent(SDL_WINDOWEVENT_SHOWN),
        SDL_Event{SDL_QUIT},
    };
    // SDL copies the event into its queue and returns 1. A return of 0 means a filter dropped it,
    // which would spoil the comparison just as an error would.
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    RecordingEvents recorder;
    // A single poll must empty the queue, since all the expected reports are looked for after this
    // one call.
    window->poll(recorder);
    const std::vector<std::string> expected = {"hidden",         "shown",           "press 10,20", "move 15,25",
                                               "release 15,25",  "wheel 30,40 2",   "wheel 30,40 -1", "back",
                                               "back",           "hidden",          "shown",       "close"};
    // The size is asserted first because the next line would otherwise step past the end of the
    // list. Extra reports at the end are allowed, as the window system may add its own.
    ASSERT_GE(recorder.heard.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(recorder.heard.begin(), recorder.heard.begin() + expected.size()), expected);
}

TEST(WindowlessHost, WithoutADisplayItSaysSoInOneLine)
{
    anvil::testing::TempFolder folder;
    const RunResult run =
        runHost("--seconds 1 --data-dir " + folder.path(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
    // Output and errors are captured together, so one newline means that nothing else was printed
    // on either stream.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

/// The game behind the window, started as the program starts it, with a listener in front of everything.
class GameWindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok());
        HostOptions options;
        options.dataDir = folder.path();
        game = std::make_unique<Host>(options);
        std::string error;
        ASSERT_TRUE(game->start(error)) << error;
        // The game gets 45 frames to move past its start before the listeners are added.
        for (int i = 0; i < 45; ++i) game->stepFrame();

        auto* touches = anvil::TouchListener::create();
        touches->onTouchBegan = [this](anvil::Touch*) {
            ++began;
            // Returning false leaves the touch unclaimed: the listener counts it and the game's
            // own listeners can still receive it.
            return false;
        };
        // Lower priorities are called first, so -1000 puts the counter ahead of listeners that
        // might swallow the touch.
        anvil::events().addEventListenerWithFixedPriority(touches, -1000);
        auto* keys = anvil::KeyboardListener::create();
        keys->onKeyReleased = [this](anvil::KeyCode key) { backKeys += key == anvil::KeyCode::Back ? 1 : 0; };
        anvil::events().addEventListenerWithFixedPriority(keys, -1000);
        // The window is half the frame in both directions, so there are no bars and the presses at
        // (100, 100) fall inside the picture.
        input.setFit(WindowFit::of({640.0f, 1136.0f}, {320.0f, 568.0f}));
    }

    // Members are destroyed in reverse order, so the game is gone before the folder that holds its
    // data.
    anvil::testing::TempFolder folder;
    std::unique_ptr<Host> game;
    WindowInput input;
    int began = 0;
    int backKeys = 0;
};

TEST_F(GameWindowEventsTest, HidingTheWindowIsTheBackgroundAndShowingItTheReturn)
{
    GameWindowEvents events(*game, input);
    // The button is left down on purpose, so that hiding the window finds a press to cancel.
    events.mousePressed({100.0f, 100.0f});
    EXPECT_EQ(began, 1);
    events.hidden();
    EXPECT_TRUE(game->isInBackground());
    EXPECT_FALSE(anvil::director().isAnimating()); // the game stopped its frame loop
    EXPECT_FALSE(input.isPressed());               // the press was cancelled on the way out
    events.mousePressed({100.0f, 100.0f});
    EXPECT_EQ(began, 1); // nothing reaches the game while it is away
    events.shown();
    EXPECT_FALSE(game->isInBackground());
    EXPECT_TRUE(anvil::director().isAnimating());
    events.shown(); // showing again changes nothing
    EXPECT_FALSE(game->isInBackground());
    // A new press is counted again, which shows that input was held back for the time away and not
    // cut off for good.
    events.mousePressed({100.0f, 100.0f});
    EXPECT_EQ(began, 2);
}

TEST_F(GameWindowEventsTest, BackAndCloseReachTheGameAndTheLoop)
{
    GameWindowEvents events(*game, input);
    // One call must deliver a complete key press, as the listener counts releases.
    events.backPressed();
    EXPECT_EQ(backKeys, 1);
    // Back is left to the game to handle and does not end the window loop; the close request does.
    EXPECT_FALSE(events.isClosing());
    events.closeRequested();
    EXPECT_TRUE(events.isClosing());
}

} // namespace
} // namespace host

#endif
