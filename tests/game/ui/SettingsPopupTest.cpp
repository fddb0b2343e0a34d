// Tests of the settings panel's volume steps and of the language chooser.
#include "game/ui/Popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/text/StringLang.h"
#include "tests/game/ui/PopupFixture.h"

namespace {

using ui_testing::Calls;

// Checks the settings panel and the language chooser against a real key-value store and an English
// text table. The panel does not hold the volumes itself: a step button runs its callback, then
// the panel reads the stored value again and shows it. The callbacks built here do the storing and
// the limiting, and note each call in the fixture's record. Tests pick buttons and texts by the
// order in which the popup added them, so a change of that order in the popup breaks the indices
// here.
class SettingsPopupTest : public ui_testing::PopupTest {
protected:
    SettingsPopupTest() { lang.init("en"); }

    /// Steps like the main scene's: one up or down within 0 to 10, stored under the key.
    std::function<void()> step(const std::string& key, int delta, const std::string& name)
    {
        return [this, key, delta, name] {
            // The limit lies in the callback, not in the panel: at 10 a step up computes 11 and
            // stores 10 again.
            const int value = std::clamp(anvil::store().getInt(key) + delta, 0, 10);
            anvil::store().setInt(key, value);
            // Noted after storing and without regard to a change, so a step refused at the limit
            // still appears in the record.
            calls.note(name);
        };
    }

    Popup* openSettings()
    {
        return open([this](Popup& p, Calls& c) {
            p.showSetting(&lang, step("bgm_volume", -1, "music down"), step("bgm_volume", 1, "music up"),
                          step("sfx_volume", -1, "effects down"), step("sfx_volume", 1, "effects up"),
                          c.record("opener"));
        });
    }

    /// The popup's direct text children in the order added: "BGM:", its value, "SFX:", its value.
    static std::vector<anvil::Text*> texts(const Popup* popup)
    {
        std::vector<anvil::Text*> found;
        // The title is a child of the top piece, not of the popup, so it does not shift the
        // indices.
        for (anvil::Node* child : popup->getChildren())
            if (auto* text = dynamic_cast<anvil::Text*>(child)) found.push_back(text);
        return found;
    }

    StringLang lang;
};

TEST_F(SettingsPopupTest, ShowsTheStoredVolumesAndZeroForKeysNeverWritten)
{
    anvil::store().setInt("bgm_volume", 7);
    Popup* popup = openSettings();
    const std::vector<anvil::Text*> shown = texts(popup);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]->getString(), "BGM:");
    EXPECT_EQ(shown[1]->getString(), "7");
    EXPECT_EQ(shown[2]->getString(), "SFX:");
    EXPECT_EQ(shown[3]->getString(), "0");
    EXPECT_EQ(shown[1]->getPosition(), anvil::Vec2(100.0f, 140.0f));
    EXPECT_EQ(shown[2]->getPosition(), anvil::Vec2(-200.0f, 50.0f));
    auto* title = dynamic_cast<anvil::Text*>(topPiece(popup)->getChildren().at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Settings");
}

TEST_F(SettingsPopupTest, StepsShowWhatTheirCallbackStoredAndLeaveThePanelOpen)
{
    anvil::store().setInt("bgm_volume", 9);
    anvil::store().setInt("sfx_volume", 1);
    Popup* popup = openSettings();
    // The order is music down, music up, effects down, effects up. The taps below take the music
    // from 9 to 10, 10 and back to 9, and the effects from 1 to 0, 0 and back to 1.
    const std::vector<anvil::Button*> steps = actionButtons(popup);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1]->getPosition(), anvil::Vec2(200.0f, 150.0f));
    EXPECT_EQ(steps[2]->getTitleText(), "-");

    tap(steps[1]); // music up: 10
    tap(steps[1]); // refused above 10
    tap(steps[2]); // effects down: 0
    tap(steps[2]); // refused below 0
    EXPECT_EQ(texts(popup)[1]->getString(), "10");
    EXPECT_EQ(texts(popup)[3]->getString(), "0");
    tap(steps[0]);
    tap(steps[3]);
    EXPECT_EQ(texts(popup)[1]->getString(), "9");
    EXPECT_EQ(texts(popup)[3]->getString(), "1");

    // Six taps give six calls, including the two that changed nothing.
    EXPECT_EQ(calls.names, (std::vector<std::string>{"music up", "music up", "effects down", "effects down",
                                                     "music down", "effects up"}));
    EXPECT_TRUE(isOnRoot(popup));
    EXPECT_TRUE(dim->isVisible());
    EXPECT_EQ(clicks(), 0) << "the volume steps play no sound";
}

TEST_F(SettingsPopupTest, StepShowsTheStoredValueWhateverItsCallbackDid)
{
    anvil::store().setInt("sfx_volume", 4);
    Popup* popup = open([this](Popup& p, Calls&) {
        // Only the effects-up step has a callback, and it skips the usual limit. That shows
        // whether the panel displays the store's value or one it worked out itself.
        p.showSetting(&lang, {}, {}, {}, [] { anvil::store().setInt("sfx_volume", 42); }, {});
    });
    tap(actionButtons(popup).at(0)); // empty callback: nothing stored, the value is shown again
    EXPECT_EQ(texts(popup)[1]->getString(), "0");
    tap(actionButtons(popup).at(3));
    EXPECT_EQ(texts(popup)[3]->getString(), "42") << "a stored value outside 0 to 10 is shown unchanged";
}

TEST_F(SettingsPopupTest, HasNoPopInAndItsCloseButtonClicksAndClosesWithoutTheOpener)
{
    // Built without open(), so that scale and running actions are read before any time passes. The
    // dim layer then has to be raised by hand for the close to have something to hide.
    Popup* popup = Popup::create();
    popup->showSetting(&lang, {}, {}, {}, {}, calls.record("opener"));
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
    dim->setVisible(true);
    root->addChild(popup);

    tap(closeButton(popup));
    EXPECT_FALSE(isOnRoot(popup));
    EXPECT_FALSE(dim->isVisible());
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(calls.names.empty()) << "nothing in the panel opens the language chooser";
}

TEST_F(SettingsPopupTest, StepsIgnoreTouchesOtherThanEnded)
{
    touchEveryWayButEnded(actionButtons(openSettings()));
    EXPECT_TRUE(calls.names.empty());
}

TEST_F(SettingsPopupTest, LanguageButtonsCloseWithAClickThenCallTheirCallback)
{
    // The loop variable is a std::string, so the comparison with "Indonesia" below compares text
    // and not pointers.
    for (const std::string language : {"Indonesia", "English"}) {
        SCOPED_TRACE(language);
        calls = Calls{};
        // The click count runs on from one pass to the next and is not part of the record reset
        // above, so each pass measures from its own start.
        const int clicksBefore = clicks();
        Popup* popup = open([this](Popup& p, Calls& c) {
            p.showChooseLanguage(&lang, c.record("Indonesia"), c.record("English"), true);
        });
        const std::vector<anvil::Button*> buttons = actionButtons(popup);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->getTitleText(), "Indonesia");
        EXPECT_EQ(buttons[0]->getPosition(), anvil::Vec2(-120.0f, 50.0f));
        EXPECT_EQ(buttons[1]->getNormalTexturePath(), "Assets/UI/ui_btnBesarBgt.png");
        tap(language == "Indonesia" ? buttons[0] : buttons[1]);
        EXPECT_EQ(calls.names, std::vector<std::string>{language});
        // The reverse of the message popups: the chooser is already off its parent when the
        // language callback runs.
        EXPECT_FALSE(calls.attached.at(0));
        EXPECT_EQ(calls.clicksBefore.at(0), clicksBefore + 1);
    }
}

TEST_F(SettingsPopupTest, LanguageChooserPopsInAndCanBeClosedOrBuiltWithoutClose)
{
    Popup* popup = Popup::create();
    popup->showChooseLanguage(&lang, calls.record("Indonesia"), calls.record("English"), true);
    EXPECT_FLOAT_EQ(popup->getScale(), 0.3f);
    auto* title = dynamic_cast<anvil::Text*>(topPiece(popup)->getChildren().at(0));
    ASSERT_NE(title, nullptr);
    // Taken from the same text table as the popup uses, so a new wording of entry 63 does not
    // break the test.
    EXPECT_EQ(title->getString(), lang.getText(63));
    root->addChild(popup);
    // Lets the pop-in reach full size before the close button is tapped.
    seconds(0.3f);
    tap(closeButton(popup));
    EXPECT_TRUE(calls.names.empty());
    EXPECT_FALSE(isOnRoot(popup));

    EXPECT_EQ(closeButton(open([this](Popup& p, Calls&) { p.showChooseLanguage(&lang, {}, {}, false); })), nullptr);
}

} // namespace
