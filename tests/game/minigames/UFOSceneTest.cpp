// The UFO game: taps, levels and totals, the feed pictures, the clock, the cart copy, the flight and the result.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loader/Timeline.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/minigames/UFOScene.h"
#include "game/scene/Car.h"
#include "game/text/StringLang.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_testing::MiniGameTest;

// The tests drive the game from outside: openGame leaves it waiting at the intro, startGame also
// confirms the intro so the clock runs, and taps and frames then move play on. Totals reported at
// the end land in the totals list, so its size tells how many reports came and its contents tell
// what they said.
class UFOSceneTest : public MiniGameTest {
protected:
    UFOSceneTest()
    {
        lang.init("en");
        for (std::size_t i = 0; i < 7; ++i) setCave(db, i, 1, 1);
    }

    UFOScene* openGame(bool withCallback = true)
    {
        // With no callback asked for, finish stays an empty std::function, which the scene must
        // accept and skip at the end.
        std::function<void(int)> finish;
        if (withCallback) finish = [this](int total) { totals.push_back(total); };
        return open<UFOScene>(UFOScene::createScene(&db, &lang, std::move(finish)));
    }

    UFOScene* startGame()
    {
        UFOScene* game = openGame();
        confirmIntro(game->getChildren().front());
        return game;
    }

    /// Taps anywhere n times, a frame apart.
    void taps(int n)
    {
        // The frame after each tap costs game time: at 30 frames a second, 34 taps use a little
        // over 1.1 s of the 15.
        for (int i = 0; i < n; ++i) {
            touchAt({20.0f, 20.0f});
            frames(1);
        }
    }

    static int effects(const char* sound) { return ui_testing::recordingAudio().effectCount(sound); }

    StringLang lang;
    UpgradeDatabase db;
    std::vector<int> totals;
};

TEST_F(UFOSceneTest, TheLevelRisesOnTheTapAfterAFullBar)
{
    struct Case {
        int taps;
        int total;
        int level;
        int perTap;
    };
    // Six taps at 10 fill the first bar (60). Tap 7 empties it, still pays the old 10 (70) and
    // raises the rate to 20. Eight taps at 20 make 230, tap 16 pays 20 more (250) and sets 30, and
    // nine taps at 30 reach 520 at tap 25. From level 3 the level and the rate stay where they
    // are.
    const std::vector<Case> cases = {{1, 10, 0, 10},  {6, 60, 0, 10},  {7, 70, 1, 20},  {15, 230, 1, 20},
                                     {16, 250, 2, 30}, {25, 520, 3, 40}, {26, 560, 3, 40}, {34, 880, 3, 40}};
    UFOScene* game = startGame();
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        // One game runs through the whole table, so the rows must stay in rising order of taps;
        // only the difference is tapped here.
        taps(c.taps - done);
        done = c.taps;
        EXPECT_EQ(game->getTotal(), c.total);
        EXPECT_EQ(game->getLevel(), c.level);
        EXPECT_EQ(game->getPerTap(), c.perTap);
        EXPECT_EQ(game->getTotalText()->getString(), std::to_string(c.total));
        EXPECT_EQ(game->getTapBonusText()->getString(), "1 Tap = " + std::to_string(c.perTap) + " Zibbets");
    }
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercent(), 0.0f) << "tap 34 only empties the full bar";
}

TEST_F(UFOSceneTest, TheBarGrowsBy100OverTheStepsPlusOne)
{
    UFOScene* game = startGame();
    taps(1);
    // Level 0 has six steps, so a tap adds 100 / 6 + 1 = 17.67: five taps leave 88.3 and the sixth
    // passes 100. The extra 1 keeps rounding from leaving the bar just short of full.
    EXPECT_NEAR(game->getProgressBar()->getPercent(), 100.0f / 6 + 1, 1e-4f);
    taps(6);
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercent(), 0.0f);
    taps(1);
    // Level 1 has eight steps: 100 / 8 + 1 = 13.5, so seven taps give 94.5 and the eighth fills
    // it.
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercent(), 13.5f);
}

TEST_F(UFOSceneTest, TheFeedShowsAt400AndChangesPictureAt1000_1800_2600And3400)
{
    UFOScene* game = startGame();
    anvil::Sprite* feed = game->getFeed();
    ASSERT_NE(feed, nullptr);
    // The picture set by the layout is kept as the expected value, because the feed first becomes
    // visible at 400 without changing its picture.
    const std::string layoutPicture = feed->getTexturePath();
    struct Step {
        int reach;
        bool visible;
        std::string picture;
    };
    const std::vector<Step> steps = {
        {360, false, layoutPicture},
        {400, true, layoutPicture},
        {1000, true, "Assets/UFO/ufo_zibbet2.png"},
        {1800, true, "Assets/UFO/ufo_zibbet3.png"},
        {2600, true, "Assets/UFO/ufo_zibbet4.png"},
        {3400, true, "Assets/UFO/ufo_zibbet5.png"},
    };
    // Totals move in steps of the current rate, so a row may stop past its mark: 340 goes to 370
    // for the 360 row, still short of 400. The later marks are met exactly, the last one at tap
    // 97, well inside the 15 s.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reach);
        while (game->getTotal() < step.reach) taps(1);
        EXPECT_EQ(feed->isVisible(), step.visible);
        EXPECT_EQ(feed->getTexturePath(), step.picture);
    }
}

TEST_F(UFOSceneTest, TapsBeforeTheIntroOrAfterTimeIsUpChangeNothing)
{
    UFOScene* game = openGame();
    EXPECT_EQ(effects("Assets/Music/sfx/Ufo 2.mp3"), 1);
    // Counts touches that get through to a listener under the game; it must stay 0, as the taps on
    // the waiting game are claimed even though they score nothing.
    const int* below = listenBelow();
    taps(3);
    seconds(2.0f);
    EXPECT_EQ(game->getTotal(), 0);
    EXPECT_FLOAT_EQ(game->getTimeLeft(), 15.0f) << "the clock waits for the intro";
    EXPECT_EQ(*below, 0);
    Popup* intro = popupIn(game->getChildren().front());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getTitle(), "UFO");
    EXPECT_EQ(intro->getButtonText(), "Sure!");

    confirmIntro(game->getChildren().front());
    EXPECT_EQ(effects("Assets/Music/sfx/ufo 3.mp3"), 1);
    ASSERT_NE(game->getTimeline(), nullptr);
    EXPECT_TRUE(game->getTimeline()->isPlaying());
    EXPECT_EQ(game->getTimeline()->getCurrentAnimation(), "anim_bg");
    EXPECT_TRUE(game->getTimeline()->isLooping());
    taps(2);
    EXPECT_EQ(game->getTotal(), 20);
    // Longer than the 15 s of play, so the checks below also show that the clock stops at 0 and
    // does not run negative.
    seconds(15.5f);
    EXPECT_TRUE(game->getOkButton()->isVisible());
    EXPECT_EQ(game->getTimeText()->getString(), "0");
    EXPECT_FLOAT_EQ(game->getTimeLeft(), 0.0f);
    EXPECT_FALSE(game->getTimeline()->isPlaying()) << "the background stops with the time";
    EXPECT_GT(game->getUfo()->getNumberOfRunningActions(), 0u) << "the UFO's picture loop goes on";
    taps(3);
    EXPECT_EQ(game->getTotal(), 20);
}

TEST_F(UFOSceneTest, TheClockCountsDownInThousandthsFrom15)
{
    UFOScene* game = startGame(); // one frame of play already
    // Fifteen frames of play make 0.5 s, and the trailing zeros are dropped: 14.5, not 14.500.
    frames(14); // 0.5 s
    EXPECT_EQ(game->getTimeText()->getString(), "14.5");
    frames(1);
    // Sixteen frames are 0.5333 s, leaving 14.4667, which is rounded to 14.467; cutting the digits
    // off would show 14.466.
    EXPECT_EQ(game->getTimeText()->getString(), "14.467");
}

TEST_F(UFOSceneTest, TheFriendsTapAnimationRunsItsFourTenthsWithoutRestarting)
{
    UFOScene* game = startGame();
    anvil::Sprite* friendSprite = game->getBromwick();
    taps(1);
    EXPECT_EQ(friendSprite->getTexturePath(), "Assets/UFO/ufo_bromwick2.png");
    // Six frames have now passed. Had any of these taps restarted the animation, the second
    // picture would still be showing.
    taps(5); // 0.2 s: taps meanwhile do not start it again
    EXPECT_EQ(friendSprite->getTexturePath(), "Assets/UFO/ufo_bromwick3.png");
    // Frame 13 is just past the 12 frames of the animation, so the friend is back on the resting
    // picture and the next tap may start it again.
    frames(7);
    EXPECT_EQ(friendSprite->getTexturePath(), "Assets/UFO/ufo_bromwick1.png");
    taps(1);
    EXPECT_EQ(friendSprite->getTexturePath(), "Assets/UFO/ufo_bromwick2.png");
}

TEST_F(UFOSceneTest, TheCartCopyWearsTheCaveItemsWithoutATelevisionAndSellsTheAreasWay)
{
    struct Case {
        int city; // 0: no current area
        const char* animation;
    };
    for (const Case& c : {Case{0, "sell_anim_2"}, Case{3, "sell_anim_2"}, Case{7, "korea_sell_anim_2"}}) {
        SCOPED_TRACE(c.city);
        // CurrentCity is a global that picks the selling animation, so it is set before the scene
        // is built. Having no area gives the same animation as area 3.
        CurrentCity = c.city == 0 ? nullptr : City::getCityById(c.city);
        setCave(db, 1, 2, 2); // the pans of level 2
        UFOScene* game = startGame();
        Car* car = game->getCar();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->getTv(), nullptr);
        EXPECT_EQ(car->getPans()[0]->getTexturePath(), "Assets/Car/zk_panci2.png");
        taps(1);
        EXPECT_EQ(car->getTimeline()->getCurrentAnimation(), c.animation);
        // Each pass opens a new game, so the old one is popped first and given a frame to leave.
        anvil::director().popScene();
        frames(1);
    }
}

TEST_F(UFOSceneTest, WithoutTheCartsReaderTheGameRunsWithoutACart)
{
    // The reader has to go before the scene is created, since the cart is built along with the
    // layout.
    anvil::layouts().unregisterReader(CarReader::kClassName);
    UFOScene* game = startGame();
    EXPECT_EQ(game->getCar(), nullptr);
    taps(7);
    EXPECT_EQ(game->getTotal(), 70);
    seconds(16.0f);
    tap(game->getOkButton());
    // The result comes at the end of the one-second flight, so the wait runs slightly past it.
    seconds(1.1f);
    EXPECT_EQ(totals, (std::vector<int>{70}));
}

TEST_F(UFOSceneTest, OkFliesTheUfoUpForASecondThenPopsAndReportsOnceHoweverOftenItIsPressed)
{
    UFOScene* game = startGame();
    taps(26);
    seconds(16.0f);
    ASSERT_TRUE(game->getOkButton()->isVisible());
    const float startY = game->getContainer()->getPositionY();
    // Kept for comparing addresses after the pop; it must not be dereferenced then, as the scene
    // may be gone.
    anvil::Scene* gameScene = dynamic_cast<anvil::Scene*>(game->getParent());
    tap(game->getOkButton());
    EXPECT_EQ(effects("Assets/Music/sfx/Ufo 1.mp3"), 1);
    frames(15);
    tap(game->getOkButton()); // during the flight: nothing more
    EXPECT_EQ(effects("Assets/Music/sfx/Ufo 1.mp3"), 1);
    EXPECT_TRUE(totals.empty());
    frames(14);
    // Twenty-nine of the flight's 30 frames have run: 600 * 29 / 30 = 580. The second press in
    // between has neither restarted nor lengthened it.
    EXPECT_NEAR(game->getContainer()->getPositionY(), startY + 580.0f, 1e-2f);
    EXPECT_TRUE(totals.empty());
    frames(1); // the flight's end: popped and reported; the layer goes with this frame
    EXPECT_EQ(totals, (std::vector<int>{560}));
    EXPECT_EQ(anvil::director().getRunningScene(), scene);
    EXPECT_NE(anvil::director().getRunningScene(), gameScene);
    frames(30);
    EXPECT_EQ(totals.size(), 1u);
}

TEST_F(UFOSceneTest, NoTapAtAllReportsZeroAndAnEmptyCallbackReportsToNobody)
{
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback);
        UFOScene* game = openGame(withCallback);
        confirmIntro(game->getChildren().front());
        seconds(15.1f);
        tap(game->getOkButton());
        seconds(1.1f);
        EXPECT_EQ(anvil::director().getRunningScene(), scene);
    }
    // The pass with a callback reports its 0, and the pass without one adds nothing, so a single
    // entry remains.
    EXPECT_EQ(totals, (std::vector<int>{0}));
}

TEST_F(UFOSceneTest, TheTimelineIsReleasedOnceWhetherTheSceneRanOrNot)
{
    // Entered and popped: the layer lets go of it as it leaves; never entered: it goes with the layer.
    {
        UFOScene* game = startGame();
        anvil::RefPtr<anvil::Timeline> kept(game->getTimeline());
        // This count includes the reference held by kept, so a value of 1 later means that the
        // game has let go.
        const unsigned held = kept->getReferenceCount();
        anvil::director().popScene();
        frames(2);
        EXPECT_LT(kept->getReferenceCount(), held);
        EXPECT_EQ(kept->getReferenceCount(), 1u) << "only this test holds it now";
    }
    {
        anvil::RefPtr<anvil::Scene> unused(UFOScene::createScene(&db, &lang, nullptr));
        auto* game = dynamic_cast<UFOScene*>(unused->getChildByTag(1));
        ASSERT_NE(game, nullptr);
        anvil::RefPtr<anvil::Timeline> kept(game->getTimeline());
        // A frame passes first so that the release pool can drop its claim on the new scene;
        // clearing unused then destroys the scene together with its layer.
        frames(1);
        unused = nullptr;
        frames(1);
        EXPECT_EQ(kept->getReferenceCount(), 1u);
    }
}

} // namespace
