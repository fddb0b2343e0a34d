// Tests of the wall clock and the two legacy screen-shape checks, read through the engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/platform/Clock.h"
#include "game/text/Util.h"

namespace {

// Reads the wall clock and the frame size through a live engine, which the static helpers reach
// without being handed it. The fixture installs a clock that moves only when told, so exact
// milliseconds can be expected, and it resizes the view between checks. The last test makes its
// own engine to show that the configured frame size counts as well.
class UtilEngineTest : public testing::Test {
protected:
    UtilEngineTest() {
        auto manual = std::make_unique<anvil::ManualClock>(1'700'000'000'123LL);
        // Ownership goes to the engine in the next line, so the raw pointer has to be taken before
        // the move.
        clock = manual.get();
        engine.setClock(std::move(manual));
    }

    void setFrameSize(float width, float height) { anvil::director().getView()->setFrameSize({width, height}); }

    anvil::Engine engine{anvil::EngineConfig{}};
    anvil::ManualClock* clock = nullptr;
};

TEST_F(UtilEngineTest, CurrentTimeIsTheEngineWallClockInMilliseconds) {
    EXPECT_EQ(Util::getCurrentTime(), 1'700'000'000'123LL);
    clock->advanceMs(1500);
    EXPECT_EQ(Util::getCurrentTime(), 1'700'000'001'623LL);
    clock->setNowMs(1'600'000'000'000LL);  // set back by the user: time runs backwards too
    EXPECT_EQ(Util::getCurrentTime(), 1'600'000'000'000LL);
}

TEST_F(UtilEngineTest, DefaultFrameIsNeitherLegacyShape) {
    EXPECT_FALSE(Util::isiPad());
    EXPECT_FALSE(Util::isiPhone4s());
}

// A width of exactly 768 or 1536 is enough for the tablet check, even at 1536 by 100, while the
// phone check needs 640 by 960 in that orientation.
TEST_F(UtilEngineTest, RecognisesTheLegacyShapesFromTheFrameSize) {
    const struct {
        float width;
        float height;
        bool tablet;
        bool phone4s;
    } cases[] = {
        {768, 1024, true, false},  {1536, 2048, true, false}, {1536, 100, true, false},
        {768, 768, true, false},   {640, 960, false, true},   {640, 1136, false, false},
        {960, 640, false, false},  {1024, 768, false, false}, {750, 1334, false, false},
        {640, 961, false, false},  {767.5f, 1024, false, false},
    };
    for (const auto& c : cases) {
        setFrameSize(c.width, c.height);
        EXPECT_EQ(Util::isiPad(), c.tablet) << c.width << "x" << c.height;
        EXPECT_EQ(Util::isiPhone4s(), c.phone4s) << c.width << "x" << c.height;
    }
}

TEST(UtilEngineConfig, ReadsTheFrameTheEngineWasMadeWith) {
    anvil::EngineConfig config;
    config.frameSize = {1536.0f, 2048.0f};
    const anvil::Engine engine(config);
    EXPECT_TRUE(Util::isiPad());
    EXPECT_FALSE(Util::isiPhone4s());
}

} // namespace
