// Tests of the choice popups: two answers, the coin merchant's shares and the warrior picker's wheel.
#include "game/ui/Popup.h"

#include <memory>
#include <string>
#include <vector>

#include <functional>

#include <gtest/gtest.h>

#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/City.h"
#include "game/text/StringLang.h"
#include "tests/game/ui/PopupFixture.h"

namespace {

using ui_testing::Calls;

// Opens popups that ask for a choice, presses their buttons, and checks what the caller hears and
// in which state the popup is by then. The callbacks write into a shared record: their name or
// index, whether the popup was still attached, whether the dimmed layer was visible, and how many
// clicks had sounded. That record shows the order these popups keep, which is to close first and
// call back afterwards. Tests that check several answers in turn clear it between rounds.
class ChoicePopupTest : public ui_testing::PopupTest {
protected:
    ChoicePopupTest() { lang.init("en"); }
    // CurrentCity is global and the bank tests fill it, so it is cleared after each test to keep a
    // city from reaching the next one.
    ~ChoicePopupTest() override { CurrentCity.reset(); }

    Popup* openTwoButtons(bool showClose)
    {
        return open([showClose](Popup& p, Calls& c) {
            p.show2Button("Buyer/or_om1.png", "Leave?", "Sure?", "Yes", "No", c.record("left"), c.record("right"),
                          showClose);
        });
    }

    Popup* openBank()
    {
        return open([this](Popup& p, Calls& c) {
            p.showBankTransfer(&lang, c.record("25"), c.record("50"), c.record("100"));
        });
    }

    Popup* openPicker()
    {
        return open([](Popup& p, Calls& c) { p.showTouristPicker("Pick", "Stop the wheel", "Stop", c.recordIndex("picked")); });
    }

    /// Opens the picker without waiting for the pop-in, so the wheel's first frames can be timed.
    Popup* openPickerNow()
    {
        Popup* popup = Popup::create();
        // The recorder needs the popup and the dimmed layer to note their state at the moment of a
        // callback, so both are set before anything can be pressed.
        calls.popup = popup;
        calls.dim = dim;
        popup->showTouristPicker("Pick", "Stop the wheel", "Stop", calls.recordIndex("picked"));
        dim->setVisible(true);
        root->addChild(popup);
        return popup;
    }

    /// Presses the stop button through its handler (the pop-in may still scale it).
    static void pressStop(Popup* popup)
    {
        anvil::Button* stop = actionButtons(popup).at(0);
        // The stop handler closes the popup, which lets go of its buttons; this reference keeps
        // the button alive until the touch has been handled.
        const anvil::RefPtr<anvil::Button> keep(stop);
        const anvil::Vec2 point = centreOf(stop);
        anvil::events().touchBegan(1, point);
        anvil::events().touchEnded(1, point);
    }

    static anvil::Sprite* wheelPicture(const Popup* popup) { return framePictures(popup).at(0); }

    StringLang lang;
};

// ----- Two buttons -----

TEST_F(ChoicePopupTest, EachAnswerClosesFirstThenCallsItsOwnCallback)
{
    for (const char* answer : {"left", "right"}) {
        SCOPED_TRACE(answer);
        calls = Calls{};
        // The click counter runs on across both rounds, unlike the record, so each round compares
        // with its own starting value.
        const int clicksBefore = clicks();
        Popup* popup = openTwoButtons(true);
        const std::vector<anvil::Button*> answers = actionButtons(popup);
        ASSERT_EQ(answers.size(), 2u);
        tap(std::string(answer) == "left" ? answers[0] : answers[1]);
        ASSERT_EQ(calls.names, std::vector<std::string>{answer});
        EXPECT_FALSE(calls.attached[0]) << "buttons with their own handler call back after the close";
        EXPECT_FALSE(calls.dimVisible[0]);
        EXPECT_EQ(calls.clicksBefore[0], clicksBefore + 1) << "the click comes before the callback";
        EXPECT_EQ(popup->getChildrenCount(), 0u) << "the direct close empties the popup";
    }
    EXPECT_EQ(clicks(), 2);
}

TEST_F(ChoicePopupTest, TwoButtonGeometryKeepsItsOwnGaps)
{
    Popup* popup = openTwoButtons(true);
    // The message height depends on the text, so the vertical positions are computed from the
    // measured value. For a height of 100 the middle piece sits at 180 and is 382 high, the
    // message is at -20, the top at 140, the bottom at -206 and both answers at -150.
    const float h = messageLabel(popup)->getContentSize().height;
    EXPECT_FLOAT_EQ(middlePiece(popup)->getPositionY(), h + 80.0f);
    EXPECT_NEAR(middlePiece(popup)->getScaleY() * 40.0f, 1.6f * h + 222.0f, 1e-3);
    EXPECT_FLOAT_EQ(messageLabel(popup)->getPositionY(), 0.1f * h - 30.0f);
    EXPECT_FLOAT_EQ(topPiece(popup)->getPositionY(), 0.2f * h + 120.0f);
    EXPECT_FLOAT_EQ(bottomPiece(popup)->getPositionY(), -h - 106.0f);
    anvil::Sprite* picture = framePictures(popup).at(0);
    EXPECT_EQ(picture->getAnchorPoint(), anvil::Vec2(0.5f, 0.0f));
    EXPECT_EQ(picture->getPosition(), anvil::Vec2(0.0f, 0.2f * h - 16.0f));
    const std::vector<anvil::Button*> answers = actionButtons(popup);
    EXPECT_EQ(answers[0]->getPosition(), anvil::Vec2(-120.0f, -h - 50.0f));
    EXPECT_EQ(answers[1]->getPosition(), anvil::Vec2(120.0f, -h - 50.0f));
    EXPECT_EQ(answers[0]->getTitleText(), "Yes");
    EXPECT_EQ(answers[1]->getTitleText(), "No");
}

TEST_F(ChoicePopupTest, TwoButtonCloseOnlyClosesAndCanBeLeftOut)
{
    Popup* withClose = openTwoButtons(true);
    tap(closeButton(withClose));
    EXPECT_TRUE(calls.names.empty());
    EXPECT_FALSE(isOnRoot(withClose));
    EXPECT_EQ(clicks(), 1);

    EXPECT_EQ(closeButton(openTwoButtons(false)), nullptr);
}

// ----- Coin merchant -----

TEST_F(ChoicePopupTest, BankSharesCloseSilentlyAndCallExactlyOneCallback)
{
    // The merchant's message names the current city, so one is set before the popup opens.
    CurrentCity = City::create(3, "Jakarta", "", "", true, 0.0);
    const std::vector<std::string> shares = {"25", "50", "100"};
    for (std::size_t i = 0; i < shares.size(); ++i) {
        SCOPED_TRACE(shares[i]);
        calls = Calls{};
        // A tap closes the popup, so each share needs a new one. A callback wired to the wrong
        // button would show in the recorded name.
        Popup* popup = openBank();
        const std::vector<anvil::Button*> buttons = actionButtons(popup);
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(buttons[i]->getTitleText(), shares[i] + "%");
        tap(buttons[i]);
        EXPECT_EQ(calls.names, std::vector<std::string>{shares[i]});
        EXPECT_FALSE(calls.attached.at(0));
        EXPECT_FALSE(isOnRoot(popup));
    }
    EXPECT_EQ(clicks(), 0) << "the merchant's callbacks play the click themselves";
}

TEST_F(ChoicePopupTest, BankMessageNamesTheAreaAndPrintsItsPercentSigns)
{
    // The name holds placeholders on purpose. It must enter the message as an argument and not
    // become part of the pattern, or its "%s" and "%d" would be read as requests for further
    // arguments.
    CurrentCity = City::create(3, "100%s %d Town", "", "", true, 0.0);
    Popup* popup = openBank();
    const std::string text = messageLabel(popup)->getString();
    EXPECT_NE(text.find("from 100%s %d Town to other area"), std::string::npos) << text;
    EXPECT_NE(text.find("charge you 10% from"), std::string::npos) << text;
    auto* title = dynamic_cast<anvil::Text*>(topPiece(popup)->getChildren().at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Money Transfer");
    ASSERT_NE(closeButton(popup), nullptr);
    tap(closeButton(popup));
    EXPECT_TRUE(calls.names.empty());
    EXPECT_EQ(clicks(), 1);
}

// ----- Warrior picker -----

TEST_F(ChoicePopupTest, PickerReportsTheFrameOnScreenWhenStopped)
{
    struct Case {
        int frames;
        int index;
    };
    // Frames of 1/30 s. Picture 0 shows for 0.2 s at first, every later one for 0.1 s; a cycle lasts 0.6 s.
    const std::vector<Case> cases = {{0, 0}, {4, 0}, {7, 1}, {10, 2}, {13, 3}, {16, 4}, {19, 5}, {22, 0}, {25, 1}};
    // At 1/30 s a frame the picture changes at frames 6, 9, 12, 15, 18, 21 and 24, and the cases
    // from 7 on each lie one frame behind a change, so rounding cannot decide them. Frame 22 is at
    // 0.73 s, past the sixth picture, which ends at 0.7 s, so the wheel is back at picture 0.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.frames);
        calls = Calls{};
        Popup* popup = openPickerNow();
        frames(each.frames);
        anvil::Sprite* picture = wheelPicture(popup);
        EXPECT_EQ(picture->getTag(), each.index);
        pressStop(popup);
        ASSERT_EQ(calls.indices.size(), 1u);
        EXPECT_EQ(calls.indices[0], each.index);
        EXPECT_FALSE(calls.attached[0]);
        EXPECT_EQ(picture->getNumberOfRunningActions(), 0u) << "the wheel stops";
    }
}

TEST_F(ChoicePopupTest, PickerWheelShowsTheBuyerFrames)
{
    Popup* popup = openPickerNow();
    anvil::Sprite* picture = wheelPicture(popup);
    EXPECT_EQ(picture->getSpriteFrameName(), "Buyer/or_cewe_1.png");
    EXPECT_EQ(picture->getPosition(), anvil::Vec2(0.0f, -40.0f));
    frames(7); // 0.25 s
    EXPECT_EQ(picture->getSpriteFrameName(), "Buyer/or_bocahbola1.png");
    // Together with the 7 frames before, this makes 19, or 0.63 s, where the sixth and last
    // picture is shown.
    frames(12);
    EXPECT_EQ(picture->getSpriteFrameName(), "Buyer/or3_sultan1.png");
    EXPECT_EQ(messageLabel(popup)->getPositionY(), -100.0f);
    EXPECT_EQ(popup->getMessage(), "Stop the wheel");
}

TEST_F(ChoicePopupTest, PickerStopClicksAndItsCloseButtonReportsNothing)
{
    Popup* stopped = openPicker();
    pressStop(stopped);
    EXPECT_EQ(calls.names, std::vector<std::string>{"picked"});
    // One click had already sounded when the callback ran, so the picker plays it itself, unlike
    // the merchant's shares.
    EXPECT_EQ(calls.clicksBefore.at(0), 1);

    calls = Calls{};
    Popup* closed = openPicker();
    tap(closeButton(closed));
    EXPECT_TRUE(calls.names.empty());
    EXPECT_FALSE(isOnRoot(closed));
}

TEST_F(ChoicePopupTest, TouchesOtherThanEndedDoNothingOnChoiceButtons)
{
    Popup* two = openTwoButtons(true);
    Popup* bank = openBank();
    Popup* picker = openPicker();
    for (Popup* popup : {two, bank, picker}) {
        touchEveryWayButEnded(actionButtons(popup));
        EXPECT_TRUE(isOnRoot(popup));
    }
    EXPECT_TRUE(calls.names.empty());
    EXPECT_EQ(clicks(), 0);
}

// Every kind of popup, the message kinds included: a button without a callback still closes it.
TEST_F(ChoicePopupTest, EmptyCallbacksOnlyClose)
{
    // Each case pairs a way to build a popup with the button to press, so one loop can treat all
    // kinds alike. A popup that called an empty callback without testing it first would fail here.
    struct Case {
        const char* kind;
        std::function<void(Popup&, Calls&)> build;
        std::function<void(Popup*)> answer;
    };
    const Case cases[] = {
        {"message", [](Popup& p, Calls&) { p.show("T", "M", "OK", {}, true); },
         [this](Popup* p) { tap(actionButtons(p).at(0)); }},
        {"pictured message", [](Popup& p, Calls&) { p.show("Buyer/or_sma1.png", "T", "M", "OK", {}, {}, true); },
         [this](Popup* p) { tap(closeButton(p)); }},
        {"two buttons", [](Popup& p, Calls&) { p.show2Button("Buyer/or_om1.png", "T", "M", "A", "B", {}, {}, false); },
         [this](Popup* p) { tap(actionButtons(p).at(1)); }},
        {"coin shares", [this](Popup& p, Calls&) { p.showBankTransfer(&lang, {}, {}, {}); },
         [this](Popup* p) { tap(actionButtons(p).at(2)); }},
        {"warrior picker", [](Popup& p, Calls&) { p.showTouristPicker("T", "M", "Stop", {}); },
         [](Popup* p) { pressStop(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Popup* popup = open(c.build);
        c.answer(popup);
        EXPECT_FALSE(isOnRoot(popup));
    }
}

TEST_F(ChoicePopupTest, AnswerThatOpensAnotherDialogFindsTheFirstAlreadyGone)
{
    Popup* next = nullptr;
    Popup* question = open([this, &next](Popup& p, Calls&) {
        // The variable next is captured by reference, which holds because the callback runs inside
        // the tap below, while it is still in scope.
        p.show2Button("Buyer/or_om1.png", "T", "M", "A", "B", [this, &next] {
            // The first popup has to be off the root and its dimming switched off before this
            // runs. If it closed afterwards, it would hide the layer that the second dialog has
            // just shown.
            next = Popup::create();
            next->show("T", "after", "OK", nullptr, true);
            dim->setVisible(true);
            root->addChild(next);
        }, {}, true);
    });
    tap(actionButtons(question).at(0));
    EXPECT_FALSE(isOnRoot(question));
    // Two more frames give any delayed cleanup of the first popup a chance to disturb the second
    // before the checks.
    frames(2);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(isOnRoot(next));
    EXPECT_TRUE(dim->isVisible());
}

} // namespace
