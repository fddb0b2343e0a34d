// Tests of the popup: the message builders, the standard close and what stays alive while a handler runs.
#include "game/ui/Popup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/PopupFixture.h"

namespace {

using ui_testing::Calls;
using ui_testing::PopupTest;

// Opens popups on the fixture's root, taps their buttons and checks which callbacks ran, in what
// state of the screen, and what is left afterwards. A tap on a message button goes through a fixed
// order: click sound, dim layer hidden, callback, removal from the root. The callback therefore
// runs while the popup is still attached, and the lifetime tests use that moment to remove the
// popup or open another. The layout tests compare the positions of the frame pieces with the
// height of the wrapped message text.
TEST_F(PopupTest, MessageActionButtonConfirmsWhileStillOnScreenThenCloses)
{
    Popup* popup = open([](Popup& p, Calls& c) {
        p.show("Title", "Hello", "OK", c.record("confirm"), true);
    });
    ASSERT_EQ(actionButtons(popup).size(), 1u);
    tap(actionButtons(popup)[0]);

    ASSERT_EQ(calls.names, std::vector<std::string>{"confirm"});
    EXPECT_TRUE(calls.attached[0]) << "message popups call back before they are removed";
    EXPECT_FALSE(calls.dimVisible[0]) << "the dim layer is hidden before the callback";
    EXPECT_EQ(calls.clicksBefore[0], 1) << "the click sound comes before the callback";
    EXPECT_FALSE(isOnRoot(popup));
    EXPECT_EQ(clicks(), 1);
}

// This overload takes a single callback, which belongs to the action button. The close button has
// none to call, yet it still plays the click, hides the dim layer and removes the popup.
TEST_F(PopupTest, MessageCloseButtonOnlyCloses)
{
    Popup* popup = open([](Popup& p, Calls& c) { p.show("Title", "Hello", "OK", c.record("confirm"), true); });
    ASSERT_NE(closeButton(popup), nullptr);
    tap(closeButton(popup));
    EXPECT_TRUE(calls.names.empty());
    EXPECT_FALSE(isOnRoot(popup));
    EXPECT_FALSE(dim->isVisible());
    EXPECT_EQ(clicks(), 1);
}

TEST_F(PopupTest, PictureMessagesSendTheCloseButtonToTheCloseCallback)
{
    struct Case {
        const char* name;
        std::function<void(Popup&, Calls&)> build;
    };
    // Both picture overloads take a confirm and a close callback, in that order. The one with two
    // pictures has no trailing flag for the close button.
    const std::vector<Case> cases = {
        {"one picture", [](Popup& p, Calls& c) {
             p.show("Buyer/or_sma1.png", "T", "M", "OK", c.record("confirm"), c.record("close"), true);
         }},
        {"two pictures", [](Popup& p, Calls& c) {
             p.show("Buyer/or_sma1.png", "Buyer/or_om1.png", "T", "M", "OK", c.record("confirm"), c.record("close"));
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Popup* byClose = open(each.build);
        tap(closeButton(byClose));
        EXPECT_EQ(calls.names, std::vector<std::string>{"close"});
        EXPECT_TRUE(calls.attached.at(0));
        EXPECT_FALSE(isOnRoot(byClose));

        // Names are compared as a whole list, so the record must be empty before the next popup.
        // The callbacks point at the fixture's member, which keeps its address through the
        // assignment, and open() fills in the popup and dim pointers again.
        calls = Calls{};
        Popup* byAction = open(each.build);
        tap(actionButtons(byAction).at(0));
        EXPECT_EQ(calls.names, std::vector<std::string>{"confirm"});
        EXPECT_FALSE(isOnRoot(byAction));
        calls = Calls{};
    }
}

TEST_F(PopupTest, CloseButtonOnlyWhenAskedExceptWithTwoPictures)
{
    EXPECT_EQ(closeButton(open([](Popup& p, Calls&) { p.show("T", "M", "OK", nullptr, false); })), nullptr);
    EXPECT_EQ(closeButton(open([](Popup& p, Calls&) {
                  p.show("Buyer/or_sma1.png", "T", "M", "OK", nullptr, nullptr, false);
              })),
              nullptr);
    EXPECT_NE(closeButton(open([](Popup& p, Calls&) {
                  p.show("Buyer/or_sma1.png", "Buyer/or_om1.png", "T", "M", "OK", nullptr, nullptr);
              })),
              nullptr);
}

// A cancelled press and a press that moves off without ending must leave the popup, the dim layer
// and the click count as they were; only an ended touch counts as a press.
TEST_F(PopupTest, TouchesOtherThanEndedDoNothing)
{
    Popup* popup = open([](Popup& p, Calls& c) {
        p.show("Buyer/or_sma1.png", "T", "M", "OK", c.record("confirm"), c.record("close"), true);
    });
    touchEveryWayButEnded({actionButtons(popup).at(0), closeButton(popup)});
    EXPECT_TRUE(calls.names.empty());
    EXPECT_TRUE(isOnRoot(popup));
    EXPECT_TRUE(dim->isVisible());
    EXPECT_EQ(clicks(), 0);
}

TEST_F(PopupTest, PopsInFromASmallScale)
{
    Popup* popup = Popup::create();
    popup->show("T", "M", "OK", nullptr, true);
    // The small scale is set by show() itself, before the popup has a parent. The test does
    // without open() because that would run the 0.3 seconds of the pop-in before the scale could
    // be read.
    EXPECT_FLOAT_EQ(popup->getScale(), 0.3f);
    root->addChild(popup);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    // Half of the 640 by 1136 root, so the popup has centred itself.
    EXPECT_EQ(popup->getPosition(), anvil::Vec2(320.0f, 568.0f));
}

TEST_F(PopupTest, ParentWithoutDimLayerClosesNormally)
{
    dim->removeFromParent();
    // The member must be cleared along with the removal: open() and the call record test it for
    // null before using it, and the removed layer may no longer exist.
    dim = nullptr;
    Popup* popup = open([](Popup& p, Calls& c) { p.show("T", "M", "OK", c.record("confirm"), false); });
    tap(actionButtons(popup).at(0));
    EXPECT_EQ(calls.names, std::vector<std::string>{"confirm"});
    EXPECT_FALSE(isOnRoot(popup));
}

TEST_F(PopupTest, DimLayerStaysWhileAnotherPopupStaysOpen)
{
    Popup* first = open([](Popup& p, Calls&) { p.show("T", "first", "OK", nullptr, true); });
    Popup* second = open([](Popup& p, Calls&) { p.show("T", "second", "OK", nullptr, true); });
    // Closing the second popup leaves the first on the root, so the dim layer has to stay. It goes
    // only with the last popup.
    tap(actionButtons(second).at(0));
    EXPECT_TRUE(isOnRoot(first));
    EXPECT_TRUE(dim->isVisible());
    tap(actionButtons(first).at(0));
    EXPECT_FALSE(dim->isVisible());
}

TEST_F(PopupTest, OneButtonMessageGrowsHalfUpHalfDownWithItsText)
{
    Popup* shortOne = open([](Popup& p, Calls&) { p.show("T", "Hi", "OK", nullptr, true); });
    // Two words of 200 letters cannot fit on one line of width 530, so the label wraps and becomes
    // taller than the one for "Hi".
    Popup* longOne = open([](Popup& p, Calls&) { p.show("T", std::string(200, 'x') + " " + std::string(200, 'y'), "OK", nullptr, true); });
    const float h1 = messageLabel(shortOne)->getContentSize().height;
    const float h2 = messageLabel(longOne)->getContentSize().height;
    ASSERT_GT(h2, h1);
    EXPECT_FLOAT_EQ(messageLabel(longOne)->getDimensions().width, 530.0f);

    // Half of the text height goes up and half goes down. For h = 100 the label is at 50, the top
    // piece at 60, the button at -60 and the bottom piece at -112; for h = 200 the top piece rises
    // by 50 to 110 and the bottom piece sinks by 50 to -162.
    for (auto [popup, h] : {std::pair{shortOne, h1}, std::pair{longOne, h2}}) {
        EXPECT_FLOAT_EQ(messageLabel(popup)->getPositionY(), h / 2.0f);
        EXPECT_FLOAT_EQ(middlePiece(popup)->getPositionY(), h / 2.0f + 20.0f);
        // The middle piece is stretched by its vertical scale, so its drawn height is scale times
        // content height. The tolerance absorbs the float rounding of that product.
        EXPECT_NEAR(middlePiece(popup)->getScaleY() * middlePiece(popup)->getContentSize().height, h + 100.0f, 1e-3);
        EXPECT_FLOAT_EQ(topPiece(popup)->getPositionY(), h / 2.0f + 10.0f);
        EXPECT_FLOAT_EQ(bottomPiece(popup)->getPositionY(), -h / 2.0f - 62.0f);
        EXPECT_FLOAT_EQ(actionButtons(popup).at(0)->getPositionY(), -h / 2.0f - 10.0f);
    }
}

TEST_F(PopupTest, PictureMessageKeepsItsTopAndMovesItsBottomWithTheText)
{
    Popup* popup = open([](Popup& p, Calls&) {
        p.show("Buyer/or_sma1.png", "Buyer/or_om1.png", "T", "Hi", "OK", nullptr, nullptr);
    });
    // Here the text grows downwards only. For h = 100 the middle piece is 330 high, the button is
    // at -110 and the bottom piece at -166, while the top piece stays at 156 for any text.
    const float h = messageLabel(popup)->getContentSize().height;
    EXPECT_FLOAT_EQ(middlePiece(popup)->getPositionY(), 160.0f);
    EXPECT_NEAR(middlePiece(popup)->getScaleY() * middlePiece(popup)->getContentSize().height, h + 230.0f, 1e-3);
    EXPECT_FLOAT_EQ(topPiece(popup)->getPositionY(), 156.0f);
    EXPECT_FLOAT_EQ(bottomPiece(popup)->getPositionY(), -h - 66.0f);
    EXPECT_FLOAT_EQ(actionButtons(popup).at(0)->getPositionY(), -h - 10.0f);
    const std::vector<anvil::Sprite*> pictures = framePictures(popup);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->getPosition(), anvil::Vec2(-60.0f, 86.0f));
    EXPECT_EQ(pictures[1]->getPosition(), anvil::Vec2(60.0f, 86.0f));
    EXPECT_FLOAT_EQ(pictures[0]->getScale(), 0.8f);
}

TEST_F(PopupTest, TitleSitsOnTheTopPieceAndTheCloseButtonAtItsRightEnd)
{
    Popup* popup = open([](Popup& p, Calls&) { p.show("Hello title", "M", "Go", nullptr, true); });
    anvil::Sprite* top = topPiece(popup);
    // Relies on the title being added to the top piece before the close button. With another order
    // the cast gives null and the assertion below stops the test.
    auto* title = dynamic_cast<anvil::Text*>(top->getChildren().at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello title");
    EXPECT_FLOAT_EQ(title->getFontSize(), 48.0f);
    EXPECT_EQ(title->getPosition(), anvil::Vec2(350.0f, 60.0f));
    EXPECT_EQ(closeButton(popup)->getPosition(), anvil::Vec2(650.0f, 60.0f));
    EXPECT_FLOAT_EQ(closeButton(popup)->getScale(), 0.9f);
    anvil::Button* action = actionButtons(popup).at(0);
    EXPECT_EQ(action->getTitleText(), "Go");
    EXPECT_EQ(action->getTag(), Popup::kActionTag);
    EXPECT_EQ(action->getNormalTexturePath(), "Assets/UI/p2_btnActive.png");
    EXPECT_EQ(popup->getTitle(), "Hello title");
    EXPECT_EQ(popup->getButtonText(), "Go");
}

TEST_F(PopupTest, UpdateContentLabelChangesOnlyPictureMessagesAndKeepsTheFrame)
{
    Popup* plain = open([](Popup& p, Calls&) { p.show("T", "before", "OK", nullptr, true); });
    plain->updateContentLabel("after");
    // A message without a picture keeps no content label to update, so the call leaves its text
    // alone. The label on screen is found by searching the children instead.
    EXPECT_EQ(plain->getContentLabel(), nullptr);
    EXPECT_EQ(messageLabel(plain)->getString(), "before");

    Popup* pictured = open([](Popup& p, Calls&) {
        p.show("Buyer/or_sma1.png", "T", "before", "OK", nullptr, nullptr, true);
    });
    // Taken before the update, because the much longer text must not lay the frame out again: only
    // show() fits the pieces to the text.
    const float bottomY = bottomPiece(pictured)->getPositionY();
    const float middleScale = middlePiece(pictured)->getScaleY();
    pictured->updateContentLabel(std::string(300, 'z') + " " + std::string(300, 'z'));
    ASSERT_NE(pictured->getContentLabel(), nullptr);
    EXPECT_EQ(pictured->getContentLabel(), messageLabel(pictured));
    EXPECT_EQ(pictured->getContentLabel()->getString().size(), 601u);
    EXPECT_FLOAT_EQ(bottomPiece(pictured)->getPositionY(), bottomY);
    EXPECT_FLOAT_EQ(middlePiece(pictured)->getScaleY(), middleScale);
}

TEST_F(PopupTest, MissingPictureGivesALoggedEmptyPicture)
{
    std::vector<std::string> lines;
    const int sink = anvil::addLogSink([&](anvil::LogPriority, std::string_view, std::string_view line) {
        lines.emplace_back(line);
    });
    Popup* popup = open([](Popup& p, Calls& c) {
        p.show("Nowhere/none.png", "T", "M", "OK", c.record("confirm"), nullptr, true);
    });
    // The sink writes into a local vector by reference, so it is removed before any assertion can
    // leave the test early.
    anvil::removeLogSink(sink);

    const std::vector<anvil::Sprite*> pictures = framePictures(popup);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(pictures[0]->hasPicture());
    EXPECT_EQ(pictures[0]->getContentSize(), anvil::Size());
    bool logged = false;
    // Only the path is looked for, which leaves the wording of the log line free.
    for (const std::string& line : lines) logged = logged || line.find("Nowhere/none.png") != std::string::npos;
    EXPECT_TRUE(logged);
    tap(actionButtons(popup).at(0));
    EXPECT_EQ(calls.names, std::vector<std::string>{"confirm"});
}

// ----- Lifetime and closing state -----

TEST_F(PopupTest, CallbackThatRemovesItsPopupAndDropsEveryReferenceIsSafe)
{
    // Declared before open() because the callback captures it by reference. It is null while the
    // popup is being built and set by the time of the tap.
    Popup* popup = nullptr;
    popup = open([&popup, this](Popup& p, Calls&) {
        p.show("T", "M", "OK", [&popup, this] { root->removeChild(popup, true); }, true);
    });
    tap(actionButtons(popup).at(0));
    frames(2); // drains the release pool: the popup must be gone by now, not earlier
    // The one child left is the dim layer.
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(PopupTest, ConfirmCallbackMayOpenTheNextDialogThatRemovesThisMessage)
{
    // What the main scene's dialog wrappers do: a choice dialog first removes an open message (tag 100).
    Popup* next = nullptr;
    Popup* message = open([this, &next](Popup& p, Calls&) {
        p.show("T", "M", "OK", [this, &next] {
            if (anvil::Node* open = root->getChildByTag(100)) root->removeChild(open, true);
            next = Popup::create();
            next->show("Buyer/or_sma1.png", "T2", "M2", "OK", nullptr, nullptr, true);
            next->setTag(200);
            // The message hid the dim layer before calling back, so the new dialog must raise it
            // again. When control returns to the message's own closing steps, they must not hide
            // it a second time.
            dim->setVisible(true);
            root->addChild(next);
        }, true);
    });
    // The callback finds the message by this tag, so it must be set before the tap.
    message->setTag(100);
    tap(actionButtons(message).at(0));
    frames(2);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(isOnRoot(next));
    EXPECT_EQ(root->getChildByTag(100), nullptr);
    EXPECT_TRUE(dim->isVisible()) << "the next dialog keeps the dim layer shown";
}

TEST_F(PopupTest, ClosingPopupSaysSoToTheCallback)
{
    bool closingDuringCallback = false;
    Popup* popup = nullptr;
    popup = open([&](Popup& p, Calls&) {
        p.show("Buyer/or_sma1.png", "T", "M", "OK", [&] { closingDuringCallback = popup->isClosing(); }, nullptr, true);
    });
    EXPECT_FALSE(popup->isClosing());
    tap(actionButtons(popup).at(0));
    EXPECT_TRUE(closingDuringCallback);
}

TEST_F(PopupTest, ASecondCloseOfTheSamePopupDoesNothing)
{
    Popup* popup = open([](Popup& p, Calls& c) { p.show("T", "M", "OK", c.record("confirm"), true); });
    // The first close takes the popup off the root, which may drop the last other reference. This
    // one keeps the popup, and with it the button it holds, valid for the second call.
    const anvil::RefPtr<Popup> keep(popup);
    anvil::Button* action = actionButtons(popup).at(0);
    popup->buttonClicked(action, anvil::Widget::TouchEventType::ENDED);
    popup->buttonClicked(action, anvil::Widget::TouchEventType::ENDED);
    EXPECT_EQ(calls.names, std::vector<std::string>{"confirm"});
    EXPECT_EQ(clicks(), 1);
}

} // namespace
