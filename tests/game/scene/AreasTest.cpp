// The areas: the area panel, opening and entering an area through the flip, and the Coin Merchant's transfer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/director/Transition.h"
#include "engine/ui/Layout.h"
#include "game/scene/CityPanel.h"
#include "game/text/StringLang.h"
#include "game/text/Util.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {
namespace {

constexpr const char* kClick = "Assets/Music/sfx/click.mp3";

// Searches depth first and tests a node before its children, so the first match in that order wins
// when a name occurs twice. A null start gives null, which lets callers pass on a lookup that
// failed.
anvil::Node* findNamed(anvil::Node* node, const std::string& name)
{
    if (node == nullptr) return nullptr;
    if (node->getName() == name) return node;
    for (anvil::Node* child : node->getChildren())
        if (anvil::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

// The tests write coins and the current area to the store, start the main scene, and then press
// named buttons to move between areas. The store shows what was saved and db() what the running
// scene holds; the two can differ until a save. An area counts as opened once its collected coins
// are above zero.
class Areas : public SceneTest {
protected:
    Areas()
    {
        // The fixture's layout, with a picture on the area button so that a press can hit it.
        std::string layout = fullLayout();
        // This text must match the fixture's layout character for character. If it does not, the
        // layout is used unchanged and the area button has no picture for a press to hit.
        const std::string plain = R"({"kind": "Button", "name": "button_city", "position": [600, 1000]})";
        const auto at = layout.find(plain);
        if (at != std::string::npos) {
            layout.replace(at, plain.size(),
                           R"({"kind": "Button", "name": "button_city", "normal": "Assets/City/ic_BDG.png", )"
                           R"("position": [580, 1000]})");
        }
        useLayout(layout);
        // A player past the welcome, with the area button shown.
        store().setBool("first_time_welcome", true);
        // Area 1 is the one played when no current area is stored, so it gets coins by default;
        // tests that need other amounts seed it again before start.
        seedArea(1, 100.0, 100.0);
    }

    void seedArea(int id, double current, double collected)
    {
        store().setDouble("current_gold_" + std::to_string(id), current);
        store().setDouble("collected_gold_" + std::to_string(id), collected);
    }
    double stored(const std::string& key, int id) { return store().getDouble(key + "_" + std::to_string(id)); }

    // The cast to a reference throws when the engine's audio is not the recording one, so a wrong
    // setup shows at once and not as a count of 0.
    anvil::RecordingAudio& audio() { return dynamic_cast<anvil::RecordingAudio&>(anvil::audio()); }
    const std::string& text(std::size_t slot) const { return scene->getStringLang()->getText(slot); }

    // The area panel and the transfer picker carry the same tag, so this finds whichever of the
    // two is open.
    [[nodiscard]] CityPanel* panel() const
    {
        return dynamic_cast<CityPanel*>(scene->getRoot()->getChildByTag(CityPanel::kTag));
    }
    [[nodiscard]] std::vector<int> cardIds() const
    {
        std::vector<int> ids;
        // There must be an open panel here, as the result of panel() is used without a check.
        for (const auto& city : panel()->getCities()) ids.push_back(city->id);
        return ids;
    }
    // Null when nothing has the name, and also when the node that has it is not a button.
    anvil::Button* named(const std::string& name) const
    {
        return dynamic_cast<anvil::Button*>(findNamed(scene->getRoot(), name));
    }
    /// Presses the named button of the scene; fails the test when it is missing.
    void pressNamed(const std::string& name)
    {
        anvil::Button* button = named(name);
        // A failed assertion leaves this helper but not the test that called it, so the test's
        // later lines still run.
        ASSERT_NE(button, nullptr) << name;
        press(button);
    }
    void openAreaPanel() { pressNamed("button_city"); }

    /// The open message popup (tag 100), or null.
    [[nodiscard]] Popup* message() const
    {
        // A popup that is closing can still be among the children, so it is skipped; otherwise a
        // confirmed message would be taken for the next one.
        for (Popup* popup : popups())
            if (popup->getTag() == MainScene::kMessageTag && !popup->isClosing()) return popup;
        return nullptr;
    }
    void confirmMessage()
    {
        Popup* popup = message();
        ASSERT_NE(popup, nullptr);
        for (anvil::Button* button : buttonsOf(popup))
            if (button->getTag() == Popup::kActionTag) return press(button);
        FAIL() << "the message has no action button";
    }

    /// Steps frames until the flip has ended and the new scene runs; returns its layer and the frames taken.
    MainScene* finishFlip(int& framesTaken)
    {
        framesTaken = 0;
        // At least one frame is stepped, because the flip is not yet the running scene right after
        // the press and the loop would end at once. The limit of 120 frames, 4 s, stops a flip
        // that never ends.
        while (framesTaken < 120 && (dynamic_cast<anvil::TransitionScene*>(anvil::director().getRunningScene()) ||
                                     framesTaken == 0)) {
            frames(1);
            ++framesTaken;
        }
        // The fixture's scene pointer is moved to the new layer, so that db(), named() and the
        // other helpers stop using the one left behind.
        scene = dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
        return scene;
    }
    MainScene* finishFlip()
    {
        int ignored = 0;
        return finishFlip(ignored);
    }
};

TEST_F(Areas, PanelShowsEveryOtherAreaInIdOrderWithItsButton)
{
    // Makes area 3 the one being played, which is why it is absent from the cards below.
    store().setInt("current_city", 3);
    seedArea(3, 100.0, 100.0);
    seedArea(5, 10.0, 10.0);
    ASSERT_NE(start(), nullptr);
    // Sounds made while starting are dropped, so the click counted next is the one from opening
    // the panel.
    audio().clearCalls();

    openAreaPanel();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(audio().effectCount(kClick), 1);
    EXPECT_EQ(cardIds(), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    // Areas 1 and 5 have collected coins and offer Check; the four without any offer Start.
    const std::pair<int, const char*> titles[] = {{1, "Check"}, {2, "Start"}, {4, "Start"},
                                                  {5, "Check"}, {6, "Start"}, {7, "Start"}};
    for (const auto& [id, title] : titles) {
        anvil::Button* card = named(MainScene::cityCardName(id));
        ASSERT_NE(card, nullptr) << id;
        EXPECT_EQ(card->getTitleText(), title) << id;
    }
    EXPECT_NE(named(MainScene::kCityBankSend), nullptr);
    EXPECT_TRUE(scene->getDimLayout()->isVisible());
    // The panel begins at 0.3 of its size and grows to full size within 0.3 s.
    EXPECT_FLOAT_EQ(panel()->getScale(), 0.3f);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(panel()->getScale(), 1.0f);
}

TEST_F(Areas, ClosingAPanelHidesTheDimLayerAndOnlyThePickerClicks)
{
    // A second opened area gives the transfer picker a card to show.
    seedArea(2, 5.0, 30.0);
    ASSERT_NE(start(), nullptr);
    const std::pair<std::function<void()>, std::pair<const char*, int>> cases[] = {
        {[this] { openAreaPanel(); }, {MainScene::kCityPanelClose, 0}},
        {[this] { scene->showPickCityTransfer(50); }, {MainScene::kCityPickerClose, 1}},
    };
    for (const auto& [open, expected] : cases) {
        const auto& [closeName, clicks] = expected;
        open();
        ASSERT_NE(panel(), nullptr) << closeName;
        // Cleared after opening, so the click that opened the area panel is not counted as one for
        // closing it.
        audio().clearCalls();
        pressNamed(closeName);
        EXPECT_EQ(panel(), nullptr) << closeName;
        EXPECT_FALSE(scene->getDimLayout()->isVisible()) << closeName;
        EXPECT_EQ(audio().effectCount(kClick), clicks) << closeName;
    }
}

TEST_F(Areas, MessageClosedOverAnOpenPanelLeavesTheDimLayerAndTheBandBehindItUntouched)
{
    seedArea(2, 5.0, 30.0);
    ASSERT_NE(start(), nullptr);
    db().collectedGold = 1.0e6; // the forge is open: a tap in the band sells
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[this] { openAreaPanel(); }, MainScene::kCityPanelClose},
        {[this] { scene->showPickCityTransfer(50); }, MainScene::kCityPickerClose},
    };
    for (const auto& [open, closeName] : cases) {
        SCOPED_TRACE(closeName);
        open();
        ASSERT_NE(panel(), nullptr);
        scene->showPopup("Not enough coins", "You need more.", "OK", nullptr, true);
        seconds(0.3f);
        confirmMessage();
        frames(1);
        ASSERT_EQ(message(), nullptr);
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(scene->getDimLayout()->isVisible());
        // Read after the message has gone, so that any change from here on can come only from the
        // tap on the band.
        const double coins = db().currentGold;
        tapBand();
        frames(1);
        EXPECT_EQ(db().currentGold, coins) << "a tap reached the band behind the panel";

        // With the panel closed too, the band takes taps again.
        pressNamed(closeName);
        EXPECT_FALSE(scene->getDimLayout()->isVisible());
        // The same tap now sells, which proves that the earlier one was held back by the panel and
        // did not simply miss the band.
        tapBand();
        frames(1);
        EXPECT_GT(db().currentGold, coins);
    }
}

TEST_F(Areas, OpenedAreaIsEnteredAtOnceThroughAOneSecondFlip)
{
    seedArea(4, 40.0, 60.0);
    ASSERT_NE(start(), nullptr);
    MainScene* old = scene;
    openAreaPanel();
    pressNamed(MainScene::cityCardName(4));

    EXPECT_EQ(message(), nullptr) << "an opened area asks nothing";
    EXPECT_EQ(panel(), nullptr);
    // The new area is stored and made current by the press itself, before a frame of the flip has
    // run.
    EXPECT_EQ(store().getInt("current_city"), 4);
    EXPECT_EQ(CurrentCity->id, 4);
    // The change of scene takes effect with the next frame; until then the old scene is still the
    // running one.
    frames(1);
    auto* flip = dynamic_cast<anvil::TransitionFlipX*>(anvil::director().getRunningScene());
    ASSERT_NE(flip, nullptr);
    EXPECT_FLOAT_EQ(flip->getDuration(), 1.0f);

    int taken = 0;
    ASSERT_NE(finishFlip(taken), nullptr);
    // One second is 30 frames; the margin of two allows for the frames in which the scenes change
    // over.
    EXPECT_NEAR(taken, 30, 2);
    EXPECT_NE(scene, old);
    EXPECT_DOUBLE_EQ(db().currentGold, 40.0);
    EXPECT_DOUBLE_EQ(db().collectedGold, 60.0);
    EXPECT_DOUBLE_EQ(stored("current_gold", 1), 100.0) << "nothing is paid to enter an opened area";
}

TEST_F(Areas, OpeningAnAreaPaysItsPriceAndTheAreaStartsWithOneCoin)
{
    seedArea(1, 6e10, 7e10);
    ASSERT_NE(start(), nullptr);
    openAreaPanel();
    pressNamed(MainScene::cityCardName(2));

    Popup* question = message();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getTitle(), "Confirmation");
    // The expected text is built from the same language slot and money format as the game's, so a
    // change of wording does not break the test.
    EXPECT_EQ(question->getMessage(),
              Util::string_format(text(38), "Keld", "Keld", "Keld", Util::formatMoney(5e10).c_str()));
    // Zero is what the store returns for a key that was never written.
    EXPECT_EQ(store().getInt("current_city"), 0) << "nothing moves before the answer";

    confirmMessage();
    // 6e10 less the price of 5e10 leaves 1e10. The payment goes to the store under the area being
    // left.
    EXPECT_DOUBLE_EQ(stored("current_gold", 1), 1e10);
    EXPECT_DOUBLE_EQ(stored("collected_gold", 1), 7e10) << "the lifetime coins stay";
    EXPECT_EQ(store().getInt("current_city"), 2);

    ASSERT_NE(finishFlip(), nullptr);
    EXPECT_EQ(CurrentCity->id, 2);
    EXPECT_DOUBLE_EQ(db().currentGold, 1.0);
    EXPECT_DOUBLE_EQ(db().collectedGold, 1.0);
    // The scene saves once a second, so 1.1 s is sure to include the first save.
    seconds(1.1f);
    EXPECT_DOUBLE_EQ(stored("collected_gold", 2), 1.0) << "the first save opens the area for good";
    EXPECT_TRUE(City::getCityById(2)->unlocked);
}

TEST_F(Areas, ExactlyThePriceOpensTheAreaAndOneCoinLessDoesNot)
{
    struct Case {
        double coins;
        int areaAfter;
        double coinsLeft;
    };
    // The price itself is enough. Doubles hold whole numbers of this size exactly, so one coin
    // less is a real difference. The refused case comes first, because the accepted one makes area
    // 2 current.
    for (const Case& c : {Case{5e10 - 1.0, 0, 5e10 - 1.0}, Case{5e10, 2, 0.0}}) {
        SCOPED_TRACE(c.coins);
        seedArea(1, c.coins, 7e10);
        ASSERT_NE(start(), nullptr);
        openAreaPanel();
        pressNamed(MainScene::cityCardName(2));
        confirmMessage();
        EXPECT_EQ(store().getInt("current_city"), c.areaAfter);
        EXPECT_DOUBLE_EQ(stored("current_gold", 1), c.coinsLeft);
        // After a purchase the scene is on its way out, so its live balance is compared only when
        // play stays in area 1.
        if (c.areaAfter == 0) {
            EXPECT_DOUBLE_EQ(db().currentGold, c.coinsLeft);
        }
    }
}

TEST_F(Areas, TooFewCoinsForAnAreaNameTheShortfallAndPlayStays)
{
    seedArea(1, 1e10, 1e10);
    ASSERT_NE(start(), nullptr);
    MainScene* old = scene;
    openAreaPanel();
    pressNamed(MainScene::cityCardName(2));
    confirmMessage();

    Popup* shortfall = message();
    ASSERT_NE(shortfall, nullptr);
    // The message has to name what is still needed, 5e10 - 1e10 = 4e10, and not the full price.
    EXPECT_NE(shortfall->getMessage().find(Util::formatMoney(4e10)), std::string::npos) << shortfall->getMessage();
    // Two frames would be enough for a wrongly started change of scene to show in the checks
    // below.
    frames(2);
    EXPECT_EQ(store().getInt("current_city"), 0);
    EXPECT_EQ(CurrentCity->id, 1);
    EXPECT_EQ(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag), old);
    EXPECT_DOUBLE_EQ(db().currentGold, 1e10);
}

TEST_F(Areas, CardKeepsItsAreaAfterItsPanelIsGone)
{
    // Twice the price of area 3, so that 1e13 is left after paying.
    seedArea(1, 2e13, 2e13);
    ASSERT_NE(start(), nullptr);
    openAreaPanel();
    pressNamed(MainScene::cityCardName(3));
    ASSERT_EQ(panel(), nullptr);
    // The panel and the records of its cards are released with the frame.
    frames(3);
    // Draining the pool forces out whatever the frames left waiting. The question's callback must
    // therefore carry its own copy of the area and not lean on a card that no longer exists.
    anvil::ReleasePool::instance().drain();

    ASSERT_NE(message(), nullptr);
    EXPECT_NE(message()->getMessage().find("Galssop"), std::string::npos);
    confirmMessage();
    EXPECT_DOUBLE_EQ(stored("current_gold", 1), 1e13) << "the price of area 3";
    EXPECT_EQ(store().getInt("current_city"), 3);
    ASSERT_NE(finishFlip(), nullptr);
    EXPECT_EQ(CurrentCity->id, 3);
}

TEST_F(Areas, OldSceneNeverSavesItsCoinsUnderTheNewArea)
{
    seedArea(3, 20.0, 50.0);
    ASSERT_NE(start(), nullptr);
    // Coins the old scene holds but has not saved yet.
    db().currentGold = 777.0;
    // The unsaved 777 differs from the 100 in the store, so the checks can tell whether the old
    // scene saved and under which area.
    openAreaPanel();
    pressNamed(MainScene::cityCardName(3));

    // Through the flip and two of the new scene's one-second saves.
    for (int frame = 0; frame < 30 + 60; ++frame) {
        // Checking after each frame catches a wrong save even if a later one would overwrite it.
        frames(1);
        ASSERT_DOUBLE_EQ(stored("current_gold", 3), 20.0) << "frame " << frame;
        ASSERT_DOUBLE_EQ(stored("current_gold", 1), 777.0) << "saved under the area left, frame " << frame;
    }
    // The frames were stepped by hand here and not through finishFlip, so the scene pointer has to
    // be moved to the new layer as well.
    scene = dynamic_cast<MainScene*>(anvil::director().getRunningScene()->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(CurrentCity->id, 3);
    EXPECT_DOUBLE_EQ(db().currentGold, 20.0);
    // Without this the check on area 3 could pass merely because the new scene had saved nothing
    // yet.
    EXPECT_GT(stored("enter_bg_time", 3), 0.0) << "the new scene has saved";
}

using CoinTransfer = Areas;

TEST_F(CoinTransfer, SendsTheShareLessATenthThatGoesNowhere)
{
    seedArea(3, 20.0, 50.0);
    ASSERT_NE(start(), nullptr);
    struct Case {
        int percent;
        double sent;
    };
    // A share of 1000 coins is sent and nine tenths of it arrive: for 25 percent, 250 leave area 1
    // and 225 reach area 3, which then holds 245 with 275 collected.
    for (const Case c : {Case{25, 250.0}, Case{50, 500.0}, Case{100, 1000.0}}) {
        // Both sides are set back for each share, since the transfer before has changed them.
        db().currentGold = 1000.0;
        seedArea(3, 20.0, 50.0);
        openAreaPanel();
        // The send button closes the area panel and offers the shares; choosing one opens the
        // picker, which uses the panel's tag again.
        pressNamed(MainScene::kCityBankSend);
        ASSERT_EQ(panel(), nullptr);
        pressNamed("bank_" + std::to_string(c.percent));
        ASSERT_NE(panel(), nullptr) << c.percent;
        EXPECT_EQ(cardIds(), std::vector<int>{3});
        pressNamed(MainScene::citySendName(3));

        const double received = c.sent * 0.9;
        EXPECT_DOUBLE_EQ(db().currentGold, 1000.0 - c.sent) << c.percent;
        // The sender's new balance is in the store at once, with no wait for the next save.
        EXPECT_DOUBLE_EQ(stored("current_gold", 1), 1000.0 - c.sent) << c.percent;
        // Sending takes nothing off the collected coins, so a transfer cannot close an opened area
        // again.
        EXPECT_DOUBLE_EQ(stored("collected_gold", 1), 100.0) << c.percent;
        EXPECT_DOUBLE_EQ(stored("current_gold", 3), 20.0 + received) << c.percent;
        // The receiver's collected coins grow by what arrives, as earned coins would.
        EXPECT_DOUBLE_EQ(stored("collected_gold", 3), 50.0 + received) << c.percent;
        Popup* report = message();
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->getTitle(), "Transfer Success!");
        EXPECT_EQ(report->getMessage(),
                  Util::string_format(text(41), Util::formatMoney(c.sent).c_str(), "Galssop",
                                      Util::formatMoney(20.0 + received).c_str(), "Lucolan",
                                      Util::formatMoney(1000.0 - c.sent).c_str()));
        // The report is closed so that message() finds the new one in the next pass.
        confirmMessage();
    }
    EXPECT_EQ(Util::formatMoney(1000.0), "1 K");
}

TEST_F(CoinTransfer, PickerListsOnlyTheOtherOpenedAreas)
{
    ASSERT_NE(start(), nullptr);
    scene->showPickCityTransfer(25);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(cardIds().empty()) << "no other area is open: the frame stands empty";
    pressNamed(MainScene::kCityPickerClose);

    // Seeded while the scene runs: the picker reads the areas anew each time it is shown. Area 2
    // has no coins in hand, yet its one collected coin is enough to list it.
    seedArea(2, 0.0, 1.0);
    seedArea(6, 3.0, 8.0);
    scene->showPickCityTransfer(25);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(cardIds(), (std::vector<int>{2, 6}));
    EXPECT_EQ(named(MainScene::citySendName(6))->getTitleText(), "Send");
}

TEST_F(CoinTransfer, BalanceBelowZeroMovesNothing)
{
    seedArea(3, 20.0, 50.0);
    ASSERT_NE(start(), nullptr);
    // A balance below 0, as a save from before the penalty was bounded (or a hostile one) may hold.
    db().currentGold = -500.0;
    // A share of -500 would be negative and would take coins from area 3 while giving them to area
    // 1; the amount is held at 0 instead.
    scene->showPickCityTransfer(100);
    pressNamed(MainScene::citySendName(3));

    EXPECT_DOUBLE_EQ(db().currentGold, -500.0);
    EXPECT_DOUBLE_EQ(stored("current_gold", 3), 20.0);
    EXPECT_DOUBLE_EQ(stored("collected_gold", 3), 50.0);
    ASSERT_NE(message(), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // message begins with.
    EXPECT_EQ(message()->getMessage().rfind("You just transferred " + Util::formatMoney(0.0) + " ", 0), 0u)
        << message()->getMessage();
}

TEST_F(CoinTransfer, ZeroCoinsMoveZeroAndStillReport)
{
    seedArea(3, 20.0, 50.0);
    ASSERT_NE(start(), nullptr);
    db().currentGold = 0.0;
    scene->showPickCityTransfer(50);
    pressNamed(MainScene::citySendName(3));
    EXPECT_DOUBLE_EQ(stored("current_gold", 3), 20.0);
    // A transfer of nothing is still answered with the usual report and not refused or passed over
    // in silence.
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getTitle(), "Transfer Success!");
}

} // namespace
} // namespace scene_testing
