// The dialog wrappers' tag rules, the dim layer, the purchase flash, the volume steps and the language callbacks.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

// Drives the scene's dialog wrappers as a player would: a test raises dialogs, presses their
// buttons through answer(), and then looks at which popups are open and whether the dim layer
// shows. The tag on a popup decides how it meets the next one, so the tests check tags as well as
// titles.
class DialogWrappers : public SceneTest {
protected:
    // The welcome flag has to be stored before start(), because the tests count popups from an
    // empty screen.
    DialogWrappers()
    {
        store().setBool("first_time_welcome", true);
        start();
    }

    [[nodiscard]] bool dimVisible() const { return scene->getDimLayout()->isVisible(); }

    /// Lets the pop-in finish, then presses the popup's button at index.
    void answer(Popup* popup, std::size_t index)
    {
        seconds(0.3f);
        const auto buttons = buttonsOf(popup);
        // A failed assertion leaves only this helper, not the calling test, which goes on to its
        // own checks.
        ASSERT_LT(index, buttons.size());
        press(buttons[index]);
        // One frame lets the press take effect before the caller looks at the popups.
        frames(1);
    }
};

TEST_F(DialogWrappers, MessageRaisedBehindAChoiceDialogShowsWhenItCloses)
{
    scene->showPopup2Button("Buyer/or3_sultan1.png", "Question", "Sure?", "Yes", "No", nullptr, nullptr, false);
    bool confirmed = false;
    // Raised while a choice dialog is open, the message is held back: the popup count stays at one
    // until that dialog is answered.
    scene->showPopup("Not enough coins", "You need more.", "OK", [&] { confirmed = true; }, true);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kChoiceTag);

    // Index 1 is the second button, "No". Declining must release the waiting message just as well.
    answer(popups()[0], 1);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kMessageTag);
    EXPECT_EQ(popups()[0]->getTitle(), "Not enough coins");
    EXPECT_TRUE(dimVisible());
    answer(popups()[0], 0);
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(popups().empty());
}

TEST_F(DialogWrappers, ReturnPaidWhileTheExitQuestionIsOpenReportsWhenItCloses)
{
    db().collectedGold = 1000.0;
    // Puts the start of the absence one hour back, 3,600,000 ms, so there is time to be paid for.
    store().setDouble("enter_bg_time_1", static_cast<double>(clock->nowMs() - 3'600'000));
    anvil::events().keyReleased(anvil::KeyCode::Back);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kChoiceTag) << "the exit question";
    // Read after the exit question has opened, so the gain can only come from the resume. Payment
    // does not wait for the report, which is held until the question closes.
    const double before = db().currentGold;
    scene->appResume();
    EXPECT_GT(db().currentGold, before) << "the time away is paid at once";

    answer(popups()[0], 1); // "No": the game goes on
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTitle(), "Work Report!");
}

TEST_F(DialogWrappers, OpenPickerDropsAMessage)
{
    // The picker carries the choice tag too, yet a message raised over it does not open a second
    // popup.
    scene->showTouristPicker("Summon", "Pick a warrior", "Stop", [](int) {});
    scene->showPopup("Not enough coins", "You need more.", "OK", nullptr, true);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kChoiceTag);
}

TEST_F(DialogWrappers, ChoiceDialogTakesAwayAnOpenMessageWithoutItsCallback)
{
    bool messageConfirmed = false;
    scene->showPopup("Dragon Meat", "Delicious", "OK", [&] { messageConfirmed = true; }, true);
    // In this direction the newer dialog wins: the choice dialog removes the open message, and the
    // message's callback must not run, as nobody confirmed it.
    Popup* status = scene->showPopup("Vendaro/vendaro1.png", "Shipping", "Status", "OK", nullptr, nullptr, true);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0], status);
    EXPECT_EQ(status->getTag(), MainScene::kChoiceTag);
    EXPECT_FALSE(messageConfirmed);
    EXPECT_TRUE(dimVisible());
}

TEST_F(DialogWrappers, TwoMessagesStackAndTheDimStaysUntilTheLastCloses)
{
    scene->showPopup("First", "one", "OK", nullptr, true);
    scene->showPopup("Second", "two", "OK", nullptr, true);
    ASSERT_EQ(popups().size(), 2u);
    EXPECT_EQ(popups()[1]->getTitle(), "Second");
    EXPECT_TRUE(dimVisible());

    // The upper message is answered first. The dim layer must stay, since another message still
    // needs it.
    answer(popups()[1], 0);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTitle(), "First");
    EXPECT_TRUE(dimVisible());
    // The tap band lies behind the dim layer: a tap there sells nothing while a message is up.
    const double coins = db().currentGold;
    tapBand();
    frames(1);
    EXPECT_EQ(db().currentGold, coins);

    answer(popups()[0], 0);
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(dimVisible());
}

TEST_F(DialogWrappers, MessageRaisedFromAConfirmationIsShown)
{
    // The message is raised from inside the confirmation's own callback. The closing dialog must
    // no longer count as open by then, or the message would be held back behind it.
    Popup* confirmation = scene->showPopup(
        "Buyer/qv_sorvi1.png", "Buyer/qv_glimb1.png", "Friends", "Buy both?", "Buy",
        [this] { scene->showPopup("Hooray!", "They are coming.", "OK", nullptr, true); }, nullptr);
    ASSERT_NE(confirmation, nullptr);
    answer(confirmation, 0);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kMessageTag);
    EXPECT_EQ(popups()[0]->getTitle(), "Hooray!");
    EXPECT_TRUE(dimVisible());
}

TEST_F(DialogWrappers, ChoiceOpenedFromAMessageKeepsTheDimLayer)
{
    // Captured by reference, because the second dialog is created only when OK is pressed.
    Popup* asked = nullptr;
    scene->showPopup("Ready?", "Then", "OK", [&] {
        asked = scene->showPopup("Vendaro/vendaro1.png", "Shipping", "Buy?", "Buy", nullptr, nullptr, true);
    }, true);
    answer(popups()[0], 0);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0], asked);
    // Closing the message must not take the dim layer away from the dialog that its callback has
    // just opened.
    EXPECT_TRUE(dimVisible());
}

TEST_F(DialogWrappers, VolumeStepsStayBetweenZeroAndTen)
{
    struct Case {
        // A plain function pointer is enough, as the lambdas below capture nothing and convert to
        // it.
        void (*step)(MainScene&);
        const char* key;
        int stored;
        int expected;
        bool music;
    };
    const auto musicDown = [](MainScene& s) { s.musicVolumeDown(); };
    const auto musicUp = [](MainScene& s) { s.musicVolumeUp(); };
    const auto effectsDown = [](MainScene& s) { s.effectsVolumeDown(); };
    const auto effectsUp = [](MainScene& s) { s.effectsVolumeUp(); };
    const Case cases[] = {
        {musicDown, "bgm_volume", 0, 0, true},     {musicUp, "bgm_volume", 10, 10, true},
        {musicDown, "bgm_volume", 5, 4, true},     {musicUp, "bgm_volume", 5, 6, true},
        {effectsDown, "sfx_volume", 0, 0, false},  {effectsUp, "sfx_volume", 10, 10, false},
        {effectsUp, "sfx_volume", 3, 4, false},
    };
    // Casting to a reference throws when the audio is of another type, so the test fails here
    // instead of reading wrong volumes.
    auto& audio = dynamic_cast<anvil::RecordingAudio&>(anvil::audio());
    for (const Case& c : cases) {
        // Writing the starting value before each step makes the cases independent of their order.
        // At 0 and 10 a further step must leave the value as it is.
        store().setInt(c.key, c.stored);
        c.step(*scene);
        EXPECT_EQ(store().getInt(c.key), c.expected) << c.key << " from " << c.stored;
        const float volume = c.music ? audio.getBackgroundMusicVolume() : audio.getEffectsVolume();
        // The stored step is a tenth of the audio volume: 5 stepped down is stored as 4 and played
        // at 0.4.
        EXPECT_FLOAT_EQ(volume, static_cast<float>(c.expected) / 10.0f) << c.key << " from " << c.stored;
    }
    EXPECT_TRUE(popups().empty());
}

TEST_F(DialogWrappers, FlashShowsItsMessageAfterTheFade)
{
    const std::size_t children = scene->getRoot()->getChildrenCount();
    scene->flashScreen("Upgraded!", "Your forge grows.");
    EXPECT_EQ(scene->getRoot()->getChildrenCount(), children + 1);
    // Nothing may show at 0.9 s, and the message must be up by 1.1 s, so the fade lasts about one
    // second.
    seconds(0.9f);
    EXPECT_TRUE(popups().empty());
    seconds(0.2f);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTitle(), "Upgraded!");
    EXPECT_EQ(popups()[0]->getButtonText(), "Yeah!");
    EXPECT_EQ(popups()[0]->getTag(), MainScene::kMessageTag);
    EXPECT_EQ(scene->getRoot()->getChildrenCount(), children + 1); // the flash went, the message came

    // Changed while the message is open, so the gold text can match only if it is refreshed by the
    // time the message has been confirmed.
    db().currentGold = 4242.0;
    answer(popups()[0], 0);
    auto* gold = scene->getRoot()->getChildByName("panel_info")->getChildByName<anvil::Text>("text_collected_gold");
    EXPECT_EQ(gold->getString(), Util::formatMainMoney(4242.0));
}

TEST_F(DialogWrappers, LanguageChoiceRebuildsOnlyOnAChange)
{
    MainScene* before = scene;
    // Choosing the language already in use still stores it but must keep the same layer. The wait
    // gives a mistaken rebuild time to happen.
    scene->chooseEnglish();
    EXPECT_EQ(store().getString("lang"), "en");
    seconds(1.5f);
    EXPECT_EQ(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag), before);

    scene->chooseIndonesian();
    EXPECT_EQ(store().getString("lang"), "indo");
    seconds(1.5f);
    // Fetched from the running scene by tag, because the fixture's pointer still refers to the
    // layer from before the change.
    auto* rebuilt = dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(rebuilt, nullptr);
    // The old pointer is only compared, not followed, as its layer may be gone by now.
    EXPECT_NE(rebuilt, before);
    scene = rebuilt;
    EXPECT_EQ(scene->getStringLang()->getLangCode(), "en");
}

TEST_F(DialogWrappers, LanguageChooserReplacesTheSettingsWithoutATag)
{
    // Added straight to the root without a wrapper, so it carries no dialog rule of its own into
    // the test.
    Popup* settings = Popup::create();
    scene->getRoot()->addChild(settings);
    scene->openLanguageChooser(settings);
    // No frame runs in between, so the settings must leave the tree during the call itself.
    EXPECT_EQ(settings->getParent(), nullptr);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getTag(), anvil::kInvalidTag);
    EXPECT_TRUE(dimVisible());
    // It takes part in no tag rule: a message still shows over it.
    scene->showPopup("Note", "text", "OK", nullptr, true);
    // With the choice tag on the chooser the message would have been held back or dropped, and the
    // count would still be one.
    EXPECT_EQ(popups().size(), 2u);
}

} // namespace
} // namespace scene_testing
