// The monster attack: the kind table, the monster's body and animations, the countdown and the slashes.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/minigames/AttackEffect.h"
#include "game/minigames/AttackMonsterScene.h"
#include "game/minigames/Monster.h"
#include "engine/Tracked.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_testing::MiniGameTest;

// Plays the monster attack in two ways: single Monster and AttackEffect nodes set directly on the
// running scene, and the whole AttackMonsterScene pushed over it. The tests then step the engine
// by frames, 30 to a second, and read sprite frame names, scales, texts and the effects left on
// the background. Touches are sent as scene points, while monsters and slashes are placed in the
// background's own space. A monster needs initResource before it has a body to animate.
class AttackMonsterTest : public MiniGameTest {
protected:
    /// A monster of that name on the running scene.
    Monster* monsterNamed(const std::string& name)
    {
        Monster* monster = Monster::create();
        scene->addChild(monster);
        monster->initResource(name, 0, nullptr);
        return monster;
    }

    /// The game pushed over the running scene.
    AttackMonsterScene* openGame()
    {
        // The callback only counts, so a test can show that the game never calls it.
        return open<AttackMonsterScene>(AttackMonsterScene::createScene(1.5, [this](int) { ++reports; }));
    }

    /// The effects on the background, in the order added.
    static std::vector<AttackEffect*> effectsOf(const AttackMonsterScene& game)
    {
        // Built anew on each call, so effects that have been removed drop out and the size tells
        // how many slashes are left.
        std::vector<AttackEffect*> effects;
        for (anvil::Node* child : game.getBackground()->getChildren())
            if (auto* effect = dynamic_cast<AttackEffect*>(child)) effects.push_back(effect);
        return effects;
    }

    // The bounding box is in the parent's space, which makes this a point for touchAt, not a
    // position for a child of the background.
    static anvil::Vec2 middleOf(const AttackMonsterScene& game)
    {
        const anvil::Rect box = game.getBackground()->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    int reports = 0;
};

TEST_F(AttackMonsterTest, TheKindTableKnowsBothVariantsOfEachKindAndNothingElse)
{
    struct Case {
        const char* name;
        const char* kind; // null: not in the table
        int hit;
        int offsetY;
    };
    const std::vector<Case> cases = {
        {"bat_1", "bat", 3, -44},     {"bat_2", "bat", 3, -44},     {"snake_2", "snake", 3, -54},
        {"giant_1", "giant", 5, -56}, {"mushroom_2", "mushroom", 4, -58},
        {"bat_3", nullptr, 0, 0},     {"bat", nullptr, 0, 0},       {"Bat_1", nullptr, 0, 0},
        {"", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MonsterKind> kind = findMonsterKind(c.name);
        ASSERT_EQ(kind.has_value(), c.kind != nullptr);
        // A name outside the table has no values to compare, and reading through the empty
        // optional would be undefined.
        if (!kind) continue;
        EXPECT_STREQ(kind->kind, c.kind);
        EXPECT_EQ(kind->hit, c.hit);
        EXPECT_EQ(kind->offsetY, c.offsetY);
    }
}

TEST_F(AttackMonsterTest, TheBatStandsOnItsShadowAtTwiceItsSizeAndLoopsItsIdleAnimation)
{
    Monster* bat = monsterNamed("bat_1");
    ASSERT_NE(bat->getBody(), nullptr);
    EXPECT_TRUE(bat->hasAnimations());
    EXPECT_FLOAT_EQ(bat->getScale(), 2.0f);
    anvil::Sprite* body = bat->getBody();
    EXPECT_EQ(body->getSpriteFrameName(), "bat_1/idle_0.png");
    EXPECT_EQ(body->getAnchorPoint(), anvil::Vec2(1, 0));
    // The bat's offset of -44 plus 10 gives -34, and a body 200 wide gives 100.
    EXPECT_EQ(body->getPosition(), anvil::Vec2(100, -34)) << "half the body's width, the kind's offset + 10";
    EXPECT_EQ(body->getLocalZOrder(), 10);
    EXPECT_EQ(bat->getShadow()->getLocalZOrder(), 1);
    EXPECT_EQ(bat->getShadow()->getPosition(), anvil::Vec2(0, -36));
    // 200 / 380 is about 0.526.
    EXPECT_NEAR(bat->getShadow()->getScale(), 200.0f / (200.0f * 1.9f), 1e-5f);

    std::vector<std::string> shown;
    // Each round lasts as long as one picture. idle_0 is already showing, so the first sample is
    // idle_1, the fifth is idle_0 again and the sixth proves the loop goes on.
    for (int i = 0; i < 6; ++i) {
        frames(3); // 0.1 s
        shown.push_back(body->getSpriteFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"bat_1/idle_1.png", "bat_1/idle_2.png", "bat_1/idle_3.png",
                                               "bat_1/idle_4.png", "bat_1/idle_0.png", "bat_1/idle_1.png"}));
}

TEST_F(AttackMonsterTest, AHitCutsWhatPlaysShortAndGoesBackToIdleAfterItsLastFrame)
{
    Monster* bat = monsterNamed("bat_1");
    anvil::Sprite* body = bat->getBody();
    bat->doAnimation("hit");
    frames(1);
    EXPECT_EQ(body->getSpriteFrameName(), "bat_1/hit_0.png");
    // Five frames since the hit began are about 0.17 s, inside the second picture, which runs from
    // 0.1 to 0.2 s.
    frames(4);
    EXPECT_EQ(body->getSpriteFrameName(), "bat_1/hit_1.png");
    bat->doAnimation("hit"); // a second touch starts it again from its first frame
    frames(1);
    EXPECT_EQ(body->getSpriteFrameName(), "bat_1/hit_0.png");
    frames(9); // 0.33 s: the hit is over after 0.3 s and idle has begun
    EXPECT_EQ(body->getSpriteFrameName(), "bat_1/idle_0.png");
    // Exactly one action means that the idle loop runs alone: neither the hit that was cut short
    // nor an earlier idle is still running beside it.
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u);

    bat->doAnimation("dance"); // an unknown name leaves the body still
    EXPECT_EQ(body->getNumberOfRunningActions(), 0u);
}

TEST_F(AttackMonsterTest, ANameOutsideTheTableOrWithoutItsFirstFrameBuildsNoBodyAndCrashesNothing)
{
    // "snake_1" is in the table, but its sheet is not loaded.
    for (const char* name : {"bat_3", "snake_1", ""}) {
        SCOPED_TRACE(name);
        Monster* monster = monsterNamed(name);
        EXPECT_EQ(monster->getBody(), nullptr);
        EXPECT_FALSE(monster->hasAnimations());
        EXPECT_NE(monster->getShadow(), nullptr);
        // Without a body there is no width to derive the scale from, yet the shadow is there and
        // must have a usable number.
        EXPECT_FALSE(std::isnan(monster->getShadow()->getScale()));
        // Both calls must do nothing on a monster without a body; the frames after them give
        // anything wrongly started the time to run.
        monster->doAnimation("hit");
        monster->doAnimation("idle");
        frames(3);
        monster->removeFromParent();
    }
    EXPECT_TRUE(wasLogged("\"bat_3\" is not in the monster table"));
    EXPECT_TRUE(wasLogged("\"snake_1/idle_0.png\" is not loaded"));
}

TEST_F(AttackMonsterTest, AnAnimationWithMissingFramesPlaysThoseThereAre)
{
    // A sheet of the second bat with a body of no width: its shadow keeps a number for a scale.
    for (const char* frame : {"bat_2/idle_0.png", "bat_2/hit_1.png"})
        anvil::spriteFrames().addSpriteFrame(anvil::SpriteFrame::create(frame, "sheet.png", anvil::Rect(0, 0, 0, 0)),
                                             frame);
    // Only idle_0 and hit_1 exist for this monster. idle_0 is enough to build the body, and the
    // hit begins with hit_1 because hit_0 is skipped.
    Monster* bat = monsterNamed("bat_2");
    ASSERT_NE(bat->getBody(), nullptr);
    EXPECT_FALSE(std::isnan(bat->getShadow()->getScale()));
    EXPECT_FALSE(std::isinf(bat->getShadow()->getScale()));
    bat->doAnimation("hit");
    frames(2);
    EXPECT_EQ(bat->getBody()->getSpriteFrameName(), "bat_2/hit_1.png");
    bat->doAnimation("attack"); // no frame of it at all: the body stays still
    EXPECT_EQ(bat->getBody()->getNumberOfRunningActions(), 0u);
}

TEST_F(AttackMonsterTest, AShadowOfNoWidthKeepsAFiniteScale)
{
    // A shadow picture of no size (a broken file, say) under bodies with and without width.
    anvil::textures().addPlaceholder(Monster::kShadowPicture, anvil::Size(0, 0));
    // A plain division by the shadow's width would give infinity for 200 / 0 and NaN for 0 / 0, so
    // the check for a finite scale covers both cases.
    for (const float bodyWidth : {200.0f, 0.0f}) {
        SCOPED_TRACE(bodyWidth);
        // Registered again under the same name in each round, so that the next monster gets a body
        // of the new width.
        anvil::spriteFrames().addSpriteFrame(
            anvil::SpriteFrame::create("bat_2/idle_0.png", "sheet.png", anvil::Rect(0, 0, bodyWidth, 100)),
            "bat_2/idle_0.png");
        Monster* bat = monsterNamed("bat_2");
        ASSERT_NE(bat->getBody(), nullptr);
        EXPECT_FLOAT_EQ(bat->getShadow()->getContentSize().width, 0.0f);
        EXPECT_TRUE(std::isfinite(bat->getShadow()->getScale()));
        bat->removeFromParent();
    }
}

TEST_F(AttackMonsterTest, AMonsterLeavingInTheMiddleOfAHitTakesItsAnimationsAlong)
{
    bool gone = false;
    auto* bat = anvil::create<anvil::testing::Tracked<Monster>>();
    // The flag is a local of the test and is read after the monster has left the tree, when the
    // pointer bat may no longer be used.
    bat->gone = &gone;
    scene->addChild(bat);
    bat->initResource("bat_1", 0, nullptr);
    bat->doAnimation("hit");
    frames(2);
    bat->removeFromParent();
    // Two frames of the hit have played; ten more make 0.4 s, past the 0.3 s at which it would
    // have gone back to idle on a monster that has left.
    frames(10);
    EXPECT_TRUE(gone);
}

TEST_F(AttackMonsterTest, TheSceneHoldsTheMonsterInTheMiddleOfTheBackgroundAndAFullHealthBar)
{
    AttackMonsterScene* game = openGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLocalZOrder(), 1);
    ASSERT_NE(game->getBackground(), nullptr);
    Monster* monster = game->getMonster();
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getParent(), game->getBackground());
    const anvil::Size size = game->getBackground()->getContentSize();
    // Half the content size is the middle in the background's own space, which is the space of its
    // children.
    EXPECT_EQ(monster->getPosition(), anvil::Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(monster->getMonsterName(), "bat_1");
    ASSERT_NE(game->getHealthBar(), nullptr);
    EXPECT_FLOAT_EQ(game->getHealthBar()->getPercent(), 100.0f);
    EXPECT_EQ(game->getContentSize(), anvil::director().getVisibleSize());
}

TEST_F(AttackMonsterTest, TheFirstTouchStartsTheCountdownWhichRunsOnAtZero)
{
    AttackMonsterScene* game = openGame();
    ASSERT_NE(game->getTimeText(), nullptr);
    const std::string before = game->getTimeText()->getString();
    // A whole second, long enough for a running countdown to change a text shown in tenths.
    frames(30);
    EXPECT_EQ(game->getTimeText()->getString(), before) << "nothing counts before the first touch";
    EXPECT_FALSE(game->isStarted());

    touchAt(middleOf(*game));
    struct Step {
        int frames;
        const char* text;
    };
    // From the touch on: 0.4 s, then to 30 s, then well past it.
    const std::vector<Step> steps = {{12, "29.6 s"}, {3, "29.5 s"}, {885, "0 s"}, {90, "0 s"}};
    for (const Step& step : steps) {
        frames(step.frames);
        EXPECT_EQ(game->getTimeText()->getString(), step.text);
        touchAt(middleOf(*game)); // later touches never restart it
    }
    EXPECT_FLOAT_EQ(game->getTimeLeft(), 0.0f);
    // Five touches have landed on the monster by now, and the bar is still full: hits take no
    // health.
    EXPECT_FLOAT_EQ(game->getHealthBar()->getPercent(), 100.0f);
    EXPECT_EQ(reports, 0) << "the game reports nothing";
    EXPECT_EQ(anvil::director().getRunningScene(), game->getParent()) << "and never closes";
}

TEST_F(AttackMonsterTest, EveryTouchIsClaimedButOnlyOnesOnTheBackgroundHit)
{
    AttackMonsterScene* game = openGame();
    const int* below = listenBelow();
    const anvil::Rect box = game->getBackground()->getBoundingBox();
    // 20 points under the lower edge of the background, so inside the scene but not a hit.
    touchAt({box.getMidX(), box.getMinY() - 20.0f});
    EXPECT_FALSE(game->isStarted());
    EXPECT_TRUE(effectsOf(*game).empty());
    EXPECT_EQ(*below, 0) << "the touch outside was claimed all the same";
    touchAt(middleOf(*game));
    EXPECT_TRUE(game->isStarted());
    // The hit picture appears with the next frame, not within the touch itself.
    frames(1);
    EXPECT_EQ(game->getMonster()->getBody()->getSpriteFrameName(), "bat_1/hit_0.png");
    EXPECT_EQ(*below, 0);
    EXPECT_TRUE(wasLogged("on Tap"));
}

TEST_F(AttackMonsterTest, EachSlashIsRemovedHalfASecondAfterItsOwnTouch)
{
    AttackMonsterScene* game = openGame();
    const anvil::Size size = game->getBackground()->getContentSize();
    touchAt(middleOf(*game));
    frames(1); // 1/30 s, about 0.05 s apart with the next frame
    frames(1);
    touchAt(middleOf(*game));
    // Taken while both slashes are alive; the pointers are used only in the loop below, before
    // more frames run and remove them.
    const std::vector<AttackEffect*> effects = effectsOf(*game);
    ASSERT_EQ(effects.size(), 2u);
    for (AttackEffect* effect : effects) {
        EXPECT_EQ(effect->getPosition(), anvil::Vec2(size.width / 2, size.height / 2 - 40));
        EXPECT_EQ(effect->getLocalZOrder(), 10000);
        EXPECT_FLOAT_EQ(effect->getScale(), 2.0f);
        ASSERT_NE(effect->getSprite(), nullptr);
        // The turn about y is one of two exact values, facing one way or the other, while x and z
        // are small random tilts of at most 10 degrees.
        const float turn = effect->getRotation3D().y;
        EXPECT_TRUE(turn == 0.0f || turn == 180.0f);
        EXPECT_LE(std::abs(effect->getRotation3D().x), 10.0f);
        EXPECT_LE(std::abs(effect->getRotation3D().z), 10.0f);
    }
    struct Step {
        int frames;
        std::size_t left;
    };
    // Frames after the second touch: the first effect goes 0.5 s after its own touch, the second after its.
    const std::vector<Step> steps = {{12, 2}, {1, 1}, {1, 1}, {1, 0}};
    for (const Step& step : steps) {
        frames(step.frames);
        EXPECT_EQ(effectsOf(*game).size(), step.left);
    }
}

TEST_F(AttackMonsterTest, ASlashFacesByTheParityOfTheDrawAndShowsItsFramesOnce)
{
    AttackEffect* effect = AttackEffect::create();
    scene->addChild(effect);
    effect->showEffect("slash_2");
    ASSERT_NE(effect->getSprite(), nullptr);
    EXPECT_EQ(effect->getSprite()->getAnchorPoint(), anvil::Vec2(1, 0.5f));
    EXPECT_EQ(effect->getSprite()->getPosition(), anvil::Vec2(100, 10));
    // Half a second, by which time the pictures have run through once.
    frames(15);
    EXPECT_EQ(effect->getSprite()->getSpriteFrameName(), "attack_effect/slash_2_05.png") << "stays on its last frame";

    // The scripted numbers stand in for the random draws and are used in order: the first becomes
    // the tilt about x, the second the tilt about z. "right" adds the half turn about y, and
    // "left" has none.
    anvil::random().scriptInts({-10, 10});
    effect->face("right");
    EXPECT_EQ(effect->getRotation3D(), (anvil::Vec3{-10, 180, 10}));
    anvil::random().scriptInts({3, -4});
    effect->face("left");
    EXPECT_EQ(effect->getRotation3D(), (anvil::Vec3{3, 0, -4}));

    AttackEffect* unknown = AttackEffect::create();
    scene->addChild(unknown);
    // An unknown effect name builds no sprite, so callers of getSprite must expect null.
    unknown->showEffect("slash_9");
    EXPECT_EQ(unknown->getSprite(), nullptr);
}

} // namespace
