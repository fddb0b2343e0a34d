// Listener registration: order, undoing by token or by name, removal and addition from inside a notice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "services/FakeServices.h"
#include "tests/services/MainThreadQueue.h"
#include "tests/services/Recorder.h"

namespace kit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pins down how long a listener stays subscribed and what happens when the list changes in the
// middle of a notice. Adding a listener returns a token; the subscription ends when the token is
// destroyed, reset or overwritten, when the listener is removed by name, or when the service goes
// away. The tests fire a notice by hand and compare what two named recorders heard, their names
// prefixing each line. Listeners that act from inside their own notice cover removal and addition
// during delivery.
class ListenerRegistrationTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
    FakeServices fake{queue.poster()};
    Recorder first{"first"};
    Recorder second{"second"};
};

TEST_F(ListenerRegistrationTest, ListenersHearInRegistrationOrderAndEachRegistrationCounts)
{
    // The tokens need names: a discarded one would be destroyed at the end of its statement and
    // take its registration along. The recorder added twice has two entries, hears the notice
    // twice and counts twice, hence 3 in all.
    const auto a = fake.reviewPrompt().addListener(second);
    const auto b = fake.reviewPrompt().addListener(first);
    const auto c = fake.reviewPrompt().addListener(second);

    fake.reviewPrompt().fireRated();

    EXPECT_THAT(second.take(), ElementsAre("second:review.rated()", "second:review.rated()"));
    EXPECT_THAT(first.take(), ElementsAre("first:review.rated()"));
    EXPECT_EQ(fake.reviewPrompt().getListenerCount(), 3u);
}

TEST_F(ListenerRegistrationTest, DestroyingOrResettingTheRegistrationUnregisters)
{
    auto kept = fake.reviewPrompt().addListener(first);
    {
        // This token lives only until the end of the block, so the notice fired after it must
        // reach the other recorder alone.
        const auto scoped = fake.reviewPrompt().addListener(second);
        EXPECT_TRUE(scoped.isActive());
    }
    fake.reviewPrompt().fireDeclined();
    EXPECT_THAT(second.take(), IsEmpty());
    EXPECT_THAT(first.take(), ElementsAre("first:review.declined()"));

    kept.reset();
    EXPECT_FALSE(kept.isActive());
    fake.reviewPrompt().fireDeclined();
    EXPECT_THAT(first.take(), IsEmpty());
    EXPECT_EQ(fake.reviewPrompt().getListenerCount(), 0u);
}

TEST_F(ListenerRegistrationTest, RemoveListenerUndoesEveryRegistrationOfThatListenerOnly)
{
    const auto a = fake.gameServices().addListener(first);
    const auto b = fake.gameServices().addListener(first);
    const auto c = fake.gameServices().addListener(second);

    fake.gameServices().removeListener(first);
    fake.gameServices().removeListener(first); // no longer registered: ignored
    fake.gameServices().fireConnectionStatus(1000);

    EXPECT_THAT(first.take(), IsEmpty());
    EXPECT_THAT(second.take(), ElementsAre("second:games.connection(1000)"));
    // This token was never reset, yet it reports inactive: removal by name also shows in the
    // tokens handed out earlier.
    EXPECT_FALSE(a.isActive());
    EXPECT_TRUE(c.isActive());
}

TEST_F(ListenerRegistrationTest, MovedRegistrationKeepsTheListenerAndMoveAssignmentDropsTheOldOne)
{
    auto original = fake.adMob().addListener(first);
    ListenerRegistration moved = std::move(original);
    EXPECT_FALSE(original.isActive()); // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    EXPECT_TRUE(moved.isActive());

    // Assigning over a live token undoes the registration it held before taking the new one, so
    // only the second recorder hears the notice.
    moved = fake.adMob().addListener(second);
    fake.adMob().fireReceived("rewarded");

    EXPECT_THAT(first.take(), IsEmpty());
    EXPECT_THAT(second.take(), ElementsAre("second:adMob.received(rewarded)"));
}

TEST_F(ListenerRegistrationTest, RegistrationOutlivingItsServiceIsHarmless)
{
    auto services = std::make_unique<FakeServices>(queue.poster());
    auto registration = services->adMob().addListener(first);
    // The token is still held here and must notice that its service no longer exists.
    services.reset();
    EXPECT_FALSE(registration.isActive());
    registration.reset(); // the service is gone: nothing to undo, nothing touched
}

/// A listener that, on its notice, runs a piece of the test: removes, adds or resets registrations.
class Meddler : public ReviewPromptListener {
public:
    // May be left empty; the listener then only counts what it hears.
    std::function<void()> onRated;
    int heard = 0;
    void onReviewRated() override
    {
        ++heard;
        if (onRated) onRated();
    }
};

TEST_F(ListenerRegistrationTest, ListenerRemovedDuringANoticeIsNotCalledLaterInThatNotice)
{
    Meddler meddler;
    // Registered ahead of the victim, so its handler runs while the victim's turn in the same
    // notice is still to come.
    const auto m = fake.reviewPrompt().addListener(meddler);
    std::optional<ListenerRegistration> victim = fake.reviewPrompt().addListener(first);
    const auto bystander = fake.reviewPrompt().addListener(second);
    meddler.onRated = [&] { victim.reset(); }; // the scene behind 'first' is destroyed

    fake.reviewPrompt().fireRated();

    EXPECT_THAT(first.take(), IsEmpty());
    EXPECT_THAT(second.take(), ElementsAre("second:review.rated()"));
}

TEST_F(ListenerRegistrationTest, ListenerRemovingItselfDuringANoticeIsNeverCalledAgain)
{
    Meddler meddler;
    const auto bystander = fake.reviewPrompt().addListener(first);
    // Removes by name while its own handler is running. The token stays in scope but becomes
    // inactive, and the bystander must still hear both notices.
    meddler.onRated = [&] { fake.reviewPrompt().removeListener(meddler); };
    const auto m = fake.reviewPrompt().addListener(meddler);

    fake.reviewPrompt().fireRated();
    fake.reviewPrompt().fireRated();

    EXPECT_EQ(meddler.heard, 1);
    EXPECT_THAT(first.take(), ElementsAre("first:review.rated()", "first:review.rated()"));
    EXPECT_FALSE(m.isActive());
}

TEST_F(ListenerRegistrationTest, ListenerAddedDuringANoticeHearsOnlyTheNextOne)
{
    Meddler meddler;
    std::optional<ListenerRegistration> late;
    meddler.onRated = [&] {
        // Adds just once. Without the check the second notice would replace the token and so drop
        // the entry that is about to be heard.
        if (!late) late = fake.reviewPrompt().addListener(first);
    };
    const auto m = fake.reviewPrompt().addListener(meddler);

    fake.reviewPrompt().fireRated();
    EXPECT_THAT(first.take(), IsEmpty());

    fake.reviewPrompt().fireRated();
    EXPECT_THAT(first.take(), ElementsAre("first:review.rated()"));
}

TEST_F(ListenerRegistrationTest, ShouldDisplayIsYesUnlessOneListenerSaysNoAndEveryListenerIsAsked)
{
    EXPECT_TRUE(fake.chartboost().askShouldDisplay("MurrowVideo")); // nobody listening

    const auto a = fake.chartboost().addListener(first);
    const auto b = fake.chartboost().addListener(second);
    EXPECT_TRUE(fake.chartboost().askShouldDisplay("MurrowVideo"));

    // The first listener asked now refuses, which settles the result, but the second must be asked
    // all the same: its two lines come from the accepted round and the refused one.
    first.displayAnswer = false;
    EXPECT_FALSE(fake.chartboost().askShouldDisplay("MurrowVideo"));
    EXPECT_THAT(second.take(), ElementsAre("second:chartboost.shouldDisplay(MurrowVideo)",
                                           "second:chartboost.shouldDisplay(MurrowVideo)"));
}

} // namespace
} // namespace kit::testing
