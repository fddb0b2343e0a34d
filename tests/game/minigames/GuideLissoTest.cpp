// The guide game: the pieces' places, Lisso's walks and meals, the bonus over time and the one result.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/minigames/GuideLissoScene.h"
#include "game/text/StringLang.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_testing::MiniGameTest;
using Result = std::tuple<int, int, int>;

// Plays the guide game from its intro to its result by touching points and letting time pass. A
// game opens with an intro popup, and until that is confirmed touches and time have no effect;
// then each touch starts a walk, and where it ends a piece may be eaten. The game is over when the
// last piece is eaten or time is up, which shows the OK button, and pressing that sends points,
// seconds and bonus to the callback. The callback appends to results, where the tests compare
// them.
class GuideLissoTest : public MiniGameTest {
protected:
    explicit GuideLissoTest(const anvil::EngineConfig& config = cart_testing::configWithFrame())
        : MiniGameTest(config)
    {
        // The scene is handed a pointer to this table, so its texts must be loaded before a game
        // opens.
        lang.init("en");
    }

    GuideLissoScene* openGame(bool withCallback = true)
    {
        GuideLissoScene::Finish finish;
        if (withCallback) {
            finish = [this](int points, int seconds, int bonus) { results.emplace_back(points, seconds, bonus); };
        }
        return open<GuideLissoScene>(GuideLissoScene::createScene(&lang, std::move(finish)));
    }

    /// Opens the game and closes its intro.
    GuideLissoScene* startGame()
    {
        GuideLissoScene* game = openGame();
        // The intro popup is not a direct child of the game: it sits under the game's first child.
        confirmIntro(game->getChildren().front());
        return game;
    }

    /// Walks Lisso to the point and lets the walk end.
    void walkTo(anvil::Vec2 point)
    {
        touchAt(point);
        // Longer than a walk takes, but it costs game time too: eating all eight pieces this way
        // uses 16 of the 64 seconds.
        seconds(2.0f);
    }

    static anvil::Vec2 centreOf(const anvil::Node* node)
    {
        const anvil::Rect box = node->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    void pressOk(GuideLissoScene& game) { tap(game.getOkButton()); }

    StringLang lang;
    std::vector<Result> results;
};

TEST_F(GuideLissoTest, EightPiecesLieApartFromEachOtherAndFromLisso)
{
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        // The places are random, so fixed seeds make each layout repeatable and the trace names
        // the one that failed.
        anvil::random().seed(seed);
        GuideLissoScene* game = openGame();
        const auto& pieces = game->getPieces();
        ASSERT_EQ(pieces.size(), 8u);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->getLocalZOrder(), 69);
            EXPECT_EQ(pieces[i]->getTexturePath(), GuideLissoScene::kPiecePicture);
            EXPECT_FALSE(pieces[i]->getBoundingBox().intersectsRect(game->getLisso()->getBoundingBox()));
            const anvil::Vec2 at = pieces[i]->getPosition();
            EXPECT_GE(at.x, 40.0f);
            // With the 640 by 1136 screen, x lies from 40 up to but not including 580, and y from
            // 40 up to 976.
            EXPECT_LT(at.x, 640.0f - 100.0f + 40.0f);
            EXPECT_GE(at.y, 40.0f);
            EXPECT_LT(at.y, 1136.0f - 200.0f + 40.0f);
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(pieces[i]->getBoundingBox().intersectsRect(pieces[j]->getBoundingBox()));
        }
        EXPECT_EQ(game->getLisso()->getLocalZOrder(), 96);
        EXPECT_FALSE(game->getOkButton()->isVisible());
        EXPECT_EQ(game->getOkButton()->getTitleText(), "Hooray!");
        // Goes back to the base scene, so that the next seed's game is not stacked on this one.
        anvil::director().popScene();
        frames(1);
    }
}

TEST_F(GuideLissoTest, TouchesBeforeTheIntroIsClosedMoveNothingAndCountNoTime)
{
    GuideLissoScene* game = openGame();
    const anvil::Vec2 start = game->getLisso()->getPosition();
    const int* below = listenBelow();
    touchAt({100, 100});
    seconds(3.0f);
    EXPECT_EQ(game->getLisso()->getPosition(), start);
    EXPECT_EQ(game->getSeconds(), 0);
    EXPECT_EQ(*below, 0) << "claimed all the same";
    Popup* intro = popupIn(game->getChildren().front());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getTitle(), "Bonus Mini Game");
    EXPECT_EQ(intro->getButtonText(), "Sure!");
    EXPECT_EQ(intro->getLocalZOrder(), 169);

    confirmIntro(game->getChildren().front());
    EXPECT_TRUE(game->isStarted());
    touchAt({100, 100});
    EXPECT_TRUE(game->isMoving());
    EXPECT_EQ(game->getLisso()->getTexturePath(), "Assets/Lisso/lisso_4-kiri.png") << "facing left";
    touchAt({600, 100}); // during the walk: ignored
    seconds(2.0f);
    // The end point is that of the first touch, which shows that the touch in mid-walk neither
    // redirected the walk nor was queued.
    EXPECT_EQ(game->getLisso()->getPosition(), anvil::Vec2(100, 100));
    EXPECT_FALSE(game->isMoving());
}

TEST_F(GuideLissoTest, TheBarFallsBy17EachSecondAndTheBonusDropsEverySevenUntilTimeIsUpAt64)
{
    GuideLissoScene* game = startGame();
    std::vector<float> bars;
    std::vector<int> bonuses;
    std::vector<std::string> texts;
    std::vector<bool> over;
    for (int second = 1; second <= 64; ++second) {
        // One second of game time, so index i in the lists below holds the state after second i +
        // 1.
        frames(30);
        over.push_back(game->getOkButton()->isVisible());
        bars.push_back(game->getProgressBar()->getPercent());
        bonuses.push_back(game->getBonus());
        texts.push_back(game->getMultiplierText()->getString());
    }
    // From 100 the bar loses 17 a tick down to 15, then stops at 0 instead of -2. The seventh tick
    // refills it and takes the bonus from 10 to 9.
    const std::vector<float> firstSeven = {83, 66, 49, 32, 15, 0, 100};
    for (std::size_t i = 0; i < firstSeven.size(); ++i) EXPECT_FLOAT_EQ(bars[i], firstSeven[i]) << "tick " << i + 1;
    EXPECT_EQ(texts[5], "Bonus x10") << "the layout's own text until the first refill";
    EXPECT_EQ(bonuses[6], 9);
    EXPECT_EQ(texts[6], "Bonus x9");
    EXPECT_EQ(bonuses[13], 8);
    // Eight refills, the last at second 56, leave the bonus at 2; the ninth at 63 brings it to 1.
    EXPECT_EQ(texts[61], "Bonus x2");
    EXPECT_EQ(texts[62], "Bonus x1") << "from second 63";
    EXPECT_FALSE(over[62]) << "still playing at 63";
    ASSERT_TRUE(over[63]) << "time is up at 64";
    EXPECT_EQ(game->getSeconds(), 64);
    // The refill at 63 would leave 83 after one more tick, so the 0 here comes from the end of the
    // game.
    EXPECT_FLOAT_EQ(bars[63], 0.0f);
    for (const anvil::Sprite* piece : game->getPieces()) EXPECT_FALSE(piece->isVisible());
    EXPECT_EQ(game->getLisso()->getTexturePath(), "Assets/Lisso/lisso_6-finish.png");
    frames(90);
    EXPECT_EQ(game->getSeconds(), 64) << "nothing counts once it is over";

    pressOk(*game);
    EXPECT_EQ(results, (std::vector<Result>{{0, 64, 1}}));
}

TEST_F(GuideLissoTest, AWalkEndingOnAPieceEatsItAndEatingTheLastEndsTheGameAtOnce)
{
    GuideLissoScene* game = startGame();
    // A copy, because eating a piece takes it out of the game's own list while this loop walks
    // over it.
    const std::vector<anvil::Sprite*> pieces = game->getPieces().snapshot();
    int eaten = 0;
    for (anvil::Sprite* piece : pieces) {
        walkTo(centreOf(piece));
        ++eaten;
        EXPECT_FALSE(piece->isVisible());
        EXPECT_EQ(game->getPieces().size(), pieces.size() - static_cast<std::size_t>(eaten));
        EXPECT_EQ(ui_testing::recordingAudio().effectCount(GuideLissoScene::kEatSound), eaten);
        // Checked once, with three pieces still to come, so that the game is not yet over when the
        // extra walk is made.
        if (eaten == 5) {
            // A touch on the spot where Lisso stands is a walk of length 0: it ends, and eats nothing new.
            walkTo(game->getLisso()->getPosition());
            EXPECT_EQ(game->getPieces().size(), 3u);
        }
    }
    EXPECT_TRUE(game->getOkButton()->isVisible());
    EXPECT_EQ(game->getLisso()->getTexturePath(), "Assets/Lisso/lisso_6-finish.png");
    const int secondsSoFar = game->getSeconds();
    const int bonusSoFar = game->getBonus();
    touchAt({100, 100}); // after the end: nothing moves
    seconds(1.0f);
    EXPECT_NE(game->getLisso()->getPosition(), anvil::Vec2(100, 100));

    // Fetched while the game is still on the stack, since OK closes it; afterwards the pointer is
    // only compared.
    anvil::Scene* gameScene = dynamic_cast<anvil::Scene*>(game->getParent());
    pressOk(*game);
    pressOk(*game); // a second press does nothing more
    // Eight pieces at 5 points each give 40. Seconds and bonus are those read right after the last
    // meal, so the second since then has not counted.
    EXPECT_EQ(results, (std::vector<Result>{{40, secondsSoFar, bonusSoFar}}));
    frames(1);
    EXPECT_EQ(anvil::director().getRunningScene(), scene);
    EXPECT_NE(anvil::director().getRunningScene(), gameScene);
    EXPECT_EQ(anvil::director().sceneStackDepth(), 1u);
}

TEST_F(GuideLissoTest, AWalkOverTwoPiecesEatsTheOnePlacedFirstAndTheNextTouchThereTheOther)
{
    GuideLissoScene* game = startGame();
    anvil::Sprite* first = game->getPieces()[0];
    anvil::Sprite* second = game->getPieces()[1];
    second->setPosition(first->getPosition() + anvil::Vec2(10, 0)); // two pieces under one spot
    // Halfway between the two centres, so both pieces lie under Lisso and only their order in the
    // list decides.
    walkTo(first->getPosition() + anvil::Vec2(5, 0));
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    walkTo(game->getLisso()->getPosition()); // the same spot: a walk of length 0
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(game->getPieces().size(), 6u);
}

TEST_F(GuideLissoTest, TimeUpWithThreePiecesLeftReportsTwentyFiveAndHidesThem)
{
    GuideLissoScene* game = startGame();
    const std::vector<anvil::Sprite*> pieces = game->getPieces().snapshot();
    for (std::size_t i = 0; i < 5; ++i) walkTo(centreOf(pieces[i]));
    ASSERT_EQ(game->getPieces().size(), 3u);
    // The five walks have already used 10 s, so this runs well past the end; the report still says
    // 64 because counting stops there.
    seconds(64.0f);
    ASSERT_TRUE(game->getOkButton()->isVisible());
    for (const anvil::Sprite* piece : game->getPieces()) EXPECT_FALSE(piece->isVisible());
    pressOk(*game);
    // Five pieces eaten at 5 points each give 25; hiding the other three earns nothing.
    EXPECT_EQ(results, (std::vector<Result>{{25, 64, 1}}));
}

TEST_F(GuideLissoTest, AnEmptyCallbackClosesTheGameAndReportsToNobody)
{
    GuideLissoScene* game = openGame(false);
    confirmIntro(game->getChildren().front());
    // One second more than the game lasts, so the OK button is up before it is pressed.
    seconds(65.0f);
    pressOk(*game);
    frames(1);
    EXPECT_EQ(anvil::director().getRunningScene(), scene);
}

/// The guide game on a screen of the given pixels (the width stays 640 points).
class GuideLissoSmallScreenTest : public GuideLissoTest, public ::testing::WithParamInterface<int> {
protected:
    // The screen size has to be known when the engine is built, so the height goes in through the
    // constructor and not through SetUp.
    GuideLissoSmallScreenTest()
        : GuideLissoTest(cart_testing::configWithFrame(anvil::Size(640.0f, static_cast<float>(GetParam()))))
    {
    }
};

TEST_P(GuideLissoSmallScreenTest, PlacesAsManyPiecesAsFitAndStillPlays)
{
    GuideLissoScene* game = openGame();
    const auto& pieces = game->getPieces();
    EXPECT_LE(pieces.size(), 8u);
    if (GetParam() <= 200) {
        EXPECT_EQ(pieces.size(), 0u) << "no height above the margin";
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(pieces[i]->getBoundingBox().intersectsRect(pieces[j]->getBoundingBox()));
    // Counted before play starts. No walk is made in this test, so these pieces are all still
    // uneaten at the end.
    const std::size_t left = pieces.size();
    confirmIntro(game->getChildren().front());
    seconds(65.0f);
    pressOk(*game);
    ASSERT_EQ(results.size(), 1u);
    // Points count the pieces missing from eight, including those that never found a place: three
    // placed would give 25, and none placed gives the full 40.
    EXPECT_EQ(std::get<0>(results[0]), 40 - 5 * static_cast<int>(left));
}

// 150 and 200 leave no height above the 200-point margin, 201 leaves a single point, and 260
// leaves a narrow band.
INSTANTIATE_TEST_SUITE_P(Heights, GuideLissoSmallScreenTest, ::testing::Values(150, 200, 201, 260));

} // namespace
