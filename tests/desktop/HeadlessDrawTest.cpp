// Headless frames build no draw list until a capture waits for one, and draw then exactly what a window
// that draws every frame shows: the same game is played both ways in this build and the pictures compared.
#if KW_WINDOW

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/DrawingBackend.h"
#include "desktop/Host.h"
#include "desktop/RenderTestSupport.h"
#include "desktop/SoftwareRenderer.h"
#include "engine/Engine.h"
#include "engine/TempFolder.h"
#include "engine/director/Director.h"

namespace host {
namespace {

using testing::Image;
using testing::loadImage;

/// Stands in for the window: counts the frames it is shown.
class RecordingPresenter final : public FramePresenter {
public:
    void present(SDL_Surface*) override { ++frames; }
    int frames = 0;
};

/// What one way of playing the script saw.
struct Played {
    std::vector<std::optional<Image>> captures;
    int presented = 0;
    bool drawListEmptyBeforeCaptures = false;
};

class HeadlessDrawTest : public ::testing::Test {
protected:
    static constexpr double kCaptureTimes[] = {0.5, 1.2, 2.0};

    /// Plays two seconds of taps on a fresh folder, capturing at kCaptureTimes; with a presenter the
    /// renderer draws every frame, as in the window.
    Played play(const std::string& name, RecordingPresenter* presenter)
    {
        HostOptions options;
        options.headless = true;
        options.dataDir = folder.file(name);
        options.startTimeMs = 1700000000000;
        options.seconds = 2.0;
        options.frame = anvil::Size(320.0f, 568.0f); // a small frame: the window draws every one
        options.tapRate = 5.0;
        Host game(options);
        game.setEngineSetup([&](anvil::Engine& engine) {
            std::string error;
            SoftwareRenderer* renderer = installDrawingBackend(engine, options.dataDir, error);
            if (renderer == nullptr) ADD_FAILURE() << error;
            else renderer->setPresenter(presenter);
        });
        std::string error;
        EXPECT_TRUE(game.start(error)) << error;
        InputScript script;
        for (double time : kCaptureTimes) {
            InputEvent event;
            event.time = time;
            event.kind = InputEvent::Kind::Screenshot;
            event.text = folder.file(name + "-" + std::to_string(time) + ".png");
            script.events.push_back(event);
        }
        Played played;
        // The first half second, before any capture: nothing to draw for.
        for (int i = 0; i < Host::kFramesPerSecond / 2 - 1; ++i) game.stepFrame();
        played.drawListEmptyBeforeCaptures = anvil::director().lastDrawList().commands().empty();
        game.runHeadless(script);
        for (const InputEvent& event : script.events) played.captures.push_back(loadImage(event.text));
        if (presenter) {
            played.presented = presenter->frames;
        }
        return played;
    }

    anvil::testing::TempFolder folder;
};

TEST_F(HeadlessDrawTest, CapturesDrawWhatAWindowShows)
{
    ASSERT_TRUE(folder.ok());
    const Played headless = play("headless", nullptr);
    RecordingPresenter window;
    const Played windowed = play("window", &window);

    EXPECT_TRUE(headless.drawListEmptyBeforeCaptures);
    EXPECT_FALSE(windowed.drawListEmptyBeforeCaptures);
    EXPECT_GE(windowed.presented, 2 * Host::kFramesPerSecond) << "the window is shown every frame";
    ASSERT_EQ(headless.captures.size(), windowed.captures.size());
    for (std::size_t i = 0; i < headless.captures.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(headless.captures[i].has_value());
        ASSERT_TRUE(windowed.captures[i].has_value());
        EXPECT_FALSE(headless.captures[i]->isOneColour());
        EXPECT_EQ(headless.captures[i]->pixels, windowed.captures[i]->pixels);
    }
}

} // namespace
} // namespace host

#endif
