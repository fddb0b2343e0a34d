// The layout loader: trees by base name, properties, typed lookups, percent re-layout, custom readers,
// layouts that reuse another file, and malformed files.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/loader/LoaderFixture.h"

namespace anvil {
namespace {

using LayoutLoaderTest = testing::LoaderTest;

/// A node class that only a custom reader builds.
struct Badge : Node {
    // Gives the class a name of its own in the list of kinds, which tells it apart from a plain
    // Node.
    [[nodiscard]] const char* kindName() const override { return "Badge"; }
};

// Compares name and kind of each child in one list, so a missing, extra, misplaced or wrongly
// typed node shows up in the same check.
TEST_F(LayoutLoaderTest, LoadsATreeByBaseNameWithEveryKindInItsPlace)
{
    // Must come before the load: a kind without a reader is left out of the tree.
    loader().registerReader("Badge", [] { return anvil::create<Badge>(); });
    Node* root = loader().load("LoaderSample");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "sample");
    EXPECT_EQ(root->getContentSize(), Size(640, 1136));
    std::vector<std::string> kinds;
    for (Node* child : root->getChildren()) kinds.push_back(child->getName() + ":" + child->kindName());
    // Draw order: z 0 in file order, then the logo with z 5; "stranger" has no reader and is left out.
    EXPECT_EQ(kinds, (std::vector<std::string>{"title:Label", "text_coin:Text", "button_ok:Button", "panel:Layout",
                                               "scroll:ScrollView", "list:ListView", "badge:Badge", "logo:Sprite"}));
    // The single reference is the release pool's, so a caller who wants the tree beyond the frame
    // has to add or retain it.
    EXPECT_EQ(root->getReferenceCount(), 1u) << "autoreleased, owned by nobody else";
}

// Takes one node of each kind in turn. The typed lookup already checks the class, and the null
// checks are fatal because the lines after them use the pointer.
TEST_F(LayoutLoaderTest, AppliesTheCommonAndTheKindsOwnProperties)
{
    Node* root = loader().load("LoaderSample");
    ASSERT_NE(root, nullptr);

    auto* logo = root->getChildByName<Sprite>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getTag(), 7);
    EXPECT_EQ(logo->getLocalZOrder(), 5);
    EXPECT_EQ(logo->getTexturePath(), "Assets/UI/ui_logo.png");
    EXPECT_EQ(logo->getContentSize(), Size(500, 300)) << "the picture's size";
    EXPECT_EQ(logo->getPosition(), Vec2(100, 200));
    EXPECT_EQ(logo->getAnchorPoint(), Vec2(0, 1));
    // The logo has a different scale for each axis, while the coin text further down has 1.5 on
    // both; the two together cover both cases.
    EXPECT_FLOAT_EQ(logo->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(logo->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(logo->getRotation(), 30.0f);
    EXPECT_FALSE(logo->isVisible());
    EXPECT_EQ(logo->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(logo->getOpacity(), 128);

    auto* title = root->getChildByName<Label>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Forge");
    EXPECT_EQ(title->getFontName(), "Assets/Font/ADLIB.TTF");
    EXPECT_FLOAT_EQ(title->getFontSize(), 44.0f);
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 200, 0, 255}));
    EXPECT_EQ(title->getDimensions(), Size(300, 0));
    EXPECT_EQ(title->getHorizontalAlignment(), TextAlign::Center);
    EXPECT_TRUE(title->isShadowEnabled());

    auto* coin = root->getChildByName<Text>("text_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getString(), "12 K");
    EXPECT_FLOAT_EQ(coin->getFontSize(), 30.0f);
    EXPECT_FLOAT_EQ(coin->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(coin->getScaleY(), 1.5f);

    auto* ok = root->getChildByName<Button>("button_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getNormalTexturePath(), "Assets/UI/ui_btnBeli.png");
    EXPECT_EQ(ok->getPressedTexturePath(), "Assets/UI/ui_btnBeliActive.png");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getTitleFontName(), "Assets/Font/ADLIB.TTF");
    EXPECT_FLOAT_EQ(ok->getTitleFontSize(), 32.0f);
    EXPECT_EQ(ok->getTitleColor(), Color3B::BLACK);

    auto* panel = root->getChildByName<Layout>("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B::BLACK);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 150);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->isSwallowTouches());
    // Looked up through the panel, since the bar is a child of it and direct lookups do not go
    // deeper.
    auto* bar = panel->getChildByName<LoadingBar>("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.0f);
    EXPECT_EQ(bar->getTexturePath(), "Assets/UI/ui_bar.png");

    auto* scroll = root->getChildByName<ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getContentSize(), Size(600, 300));
    // The inner container is three times as high as the view (900 against 300), so a loader that
    // mixed up the two sizes would be caught.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(600, 900));
    EXPECT_EQ(scroll->getScrollBarOpacity(), 0);

    auto* list = root->getChildByName<ListView>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2u) << "widget children of a list are its items";
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4.0f);
}

// A lookup succeeds only if name, kind and depth all fit. The same "loading" bar is asked for with
// the right kind and parent, then with the wrong kind, then from one level too high.
TEST_F(LayoutLoaderTest, TypedLookupFindsByNameAndKindAndOtherwiseGivesNull)
{
    Node* root = loader().load("SplashScene");
    ASSERT_NE(root, nullptr);
    auto* loadingBg = root->getChildByName<Layout>("loading_bg");
    ASSERT_NE(loadingBg, nullptr);
    EXPECT_NE(loadingBg->getChildByName<LoadingBar>("loading"), nullptr);
    EXPECT_EQ(loadingBg->getChildByName<Button>("loading"), nullptr) << "the wrong kind";
    EXPECT_EQ(root->getChildByName<LoadingBar>("loading"), nullptr) << "not a direct child of the root";
    EXPECT_EQ(root->getChildByName<Layout>("no_such_widget"), nullptr);

    Node* sample = loader().load("LoaderSample");
    ASSERT_NE(sample, nullptr);
    auto* scroll = sample->getChildByName<ScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    // The text sits in the scroll view's inner content and is still found through the view itself,
    // so code using a layout need not know about the container in between.
    EXPECT_NE(scroll->getChildByName<Text>("inside"), nullptr) << "scroll views look in their content";

    Node* main = loader().load("MainScene");
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->getChildByName<ImageView>("main_background"), nullptr);
}

// Percentages are kept after loading, so a later relayout can work them out again from new parent
// sizes. Fixed values must come through unchanged.
TEST_F(LayoutLoaderTest, PercentPositionsAndSizesFollowTheParentOnRelayout)
{
    Node* root = loader().load("LoaderSample");
    ASSERT_NE(root, nullptr);
    auto* panel = root->getChildByName<Layout>("panel");
    auto* bar = panel->getChildByName<LoadingBar>("bar");
    auto* half = panel->getChildByName<Layout>("half");
    ASSERT_NE(half, nullptr);
    // The root is 640 by 1136, so a panel of half its height is 568 high, and it also starts at
    // 568. The bar in the middle of the panel is then at (320, 284).
    EXPECT_EQ(panel->getContentSize(), Size(640, 568));
    EXPECT_EQ(panel->getPosition(), Vec2(0, 568));
    EXPECT_EQ(bar->getPosition(), Vec2(320, 284));
    // Only the width follows the panel, 640 / 2 = 320; the 40 is a fixed height.
    EXPECT_EQ(half->getContentSize(), Size(320, 40)) << "an axis without a percentage keeps its size";

    root->setContentSize(Size(640, 900)); // a wider screen: 640 x 640 * frameH / frameW
    // Has to go from the top down: the bar's y is half of the panel's new height, 450 / 2 = 225.
    // Measured against the old height it would stay at 284.
    loader().relayout(root);
    EXPECT_EQ(panel->getContentSize(), Size(640, 450));
    EXPECT_EQ(panel->getPosition(), Vec2(0, 450));
    EXPECT_EQ(bar->getPosition(), Vec2(320, 225)) << "children measure against the parent's new size";
    EXPECT_EQ(root->getChildByName("logo")->getPosition(), Vec2(100, 200)) << "fixed positions stay";

    Node* splash = loader().load("SplashScene");
    ASSERT_NE(splash, nullptr);
    splash->setContentSize(Size(640, 960));
    loader().relayout(splash);
    // Half of 640 is 320, and 0.22 of the height of 960 is about 211.2.
    EXPECT_EQ(splash->getChildByName("loading_bg")->getPosition(), Vec2(320, 960 * 0.22f));
    EXPECT_EQ(splash->getChildByName("background")->getContentSize(), Size(640, 960));
}

// A reader only makes the node; the loader then fills in its properties and children. If there is
// no reader, or it returns null, the node is left out with its subtree, while the rest of the tree
// still loads.
TEST_F(LayoutLoaderTest, CustomClassesAreBuiltByTheirReaderOrLeftOutWithALogLine)
{
    int made = 0;
    loader().registerReader("Badge", [&made] {
        ++made;
        return anvil::create<Badge>();
    });
    Node* root = loader().load("LoaderSample");
    ASSERT_NE(root, nullptr);
    // One badge in the layout, so the reader is called once. The count also shows that the loader
    // did not make the node in some other way.
    EXPECT_EQ(made, 1);
    auto* badge = root->getChildByName<Badge>("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Vec2(320, 40)) << "the loader applies the common properties";
    EXPECT_EQ(badge->getTag(), 3);
    EXPECT_NE(badge->getChildByName<Sprite>("badge_icon"), nullptr) << "and builds the children";

    EXPECT_EQ(root->findDescendant("stranger"), nullptr);
    EXPECT_EQ(root->findDescendant("stranger_icon"), nullptr) << "left out with its children";
    // One line for the stranger as a whole. Its child is dropped with it and adds no second line.
    EXPECT_EQ(linesWith({"layouts/LoaderSample.json", "NobodyRegisteredThis", "left out"}).size(), 1u);

    // Without the reader the badge is left out too; a reader that makes nothing leaves its node out.
    loader().unregisterReader("Badge");
    root = loader().load("LoaderSample");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName("badge"), nullptr);
    // The cast gives the lambda a Node pointer as its return type; a bare nullptr would give it
    // the type of nullptr itself.
    loader().registerReader("Badge", [] { return static_cast<Node*>(nullptr); });
    root = loader().load("LoaderSample");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName("badge"), nullptr);
    // A reader that fails is reported in different words from a missing one, so the log tells the
    // two apart.
    EXPECT_EQ(linesWith({"layouts/LoaderSample.json", "\"Badge\" made no node"}).size(), 1u);
}

// Two carts refer to the same file, and each must get children of its own: a node can have only
// one parent, so sharing them is not possible.
TEST_F(LayoutLoaderTest, ANodeThatRefersToAnotherFileGetsThatFilesChildrenEachTimeAfresh)
{
    std::vector<Node*> carts;
    // Records the nodes it hands out, so the test can check that they are the very ones that end
    // up in the tree, in file order, and not copies.
    loader().registerReader("CartReader", [&carts] {
        Node* cart = Node::create();
        carts.push_back(cart);
        return cart;
    });
    Node* root = loader().load("LoaderScene");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(carts.size(), 2u);
    Node* cartA = root->getChildByName("cart_a");
    Node* cartB = root->getChildByName("cart_b");
    ASSERT_EQ(cartA, carts[0]);
    ASSERT_EQ(cartB, carts[1]);
    EXPECT_EQ(cartA->getPosition(), Vec2(100, 300));
    ASSERT_NE(cartA->getChildByName<Sprite>("body"), nullptr);
    ASSERT_NE(cartB->getChildByName<Sprite>("body"), nullptr);
    // Same name and same content, but different objects.
    EXPECT_NE(cartA->getChildByName("body"), cartB->getChildByName("body"));
    EXPECT_EQ(cartA->getChildByName<Sprite>("body")->getTexturePath(), "Assets/Car/zk_pickup1.png");
    // The referenced file's children come first, then the node's own.
    std::vector<std::string> names;
    for (Node* child : cartB->getChildren()) names.push_back(child->getName());
    // cart_b has a child of its own, extra, which is added after the two from the referenced file.
    EXPECT_EQ(names, (std::vector<std::string>{"body", "seller", "extra"}));
    EXPECT_NE(root->getChildByName("plain_copy")->getChildByName("seller"), nullptr) << "plain nodes may refer too";
}

// One fault anywhere fails the entire load, even deep in the tree, in the timeline or in a
// referenced file. The log line has to be enough to find it, so the words include the file and,
// where there is one, the path or name of the node.
TEST_F(LayoutLoaderTest, AMalformedOrMissingFileGivesNullAndALineNamingTheFileAndTheFault)
{
    struct Case {
        const char* baseName;
        std::vector<std::string> words; // all of them in one logged line
    };
    // The cases go from unreadable text through wrong kinds and types to faults between files. In
    // BrokenCycle the loader notices that a file is already being built, which ends what would
    // otherwise be endless recursion. The last entry is a path and is refused as a name.
    const std::vector<Case> cases = {
        {"BrokenJson", {"layouts/BrokenJson.json", "not valid JSON", "line 1"}},
        {"BrokenKind", {"layouts/BrokenKind.json", "root/children[1] \"volume\"", "unknown kind \"Slider\""}},
        {"BrokenType",
         {"layouts/BrokenType.json", "\"title\"", "\"position\" must be an array of 2 numbers, not the text \"middle\""}},
        {"BrokenRoot", {"layouts/BrokenRoot.json", "must hold an object"}},
        {"BrokenTimeline", {"layouts/BrokenTimeline.json", "timeline/tracks[0]", "\"property\" must be one of"}},
        {"NoSuchLayout", {"layouts/NoSuchLayout.json", "no such layout file"}},
        {"BrokenReference", {"layouts/BrokenReference.json", "\"holder\"", "\"NoSuchLayout\" it refers to did not load"}},
        {"BrokenCycle", {"layouts/BrokenCycle.json", "\"again\"", "already being built"}},
        {"../res/layouts/MainScene", {"is not a layout name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseName);
        // Each case counts its own lines only. The last one logged is shown if the expected words
        // are not found.
        logged.clear();
        EXPECT_EQ(loader().load(c.baseName), nullptr);
        EXPECT_EQ(linesWith(c.words).size(), 1u) << (logged.empty() ? "nothing logged" : logged.back());
    }
    // A timeline can fail for the same reasons as a tree, and also because a valid layout has
    // none, which gets its own message.
    EXPECT_EQ(loader().loadTimeline("NoSuchLayout"), nullptr);
    EXPECT_EQ(loader().loadTimeline("BrokenJson"), nullptr);
    EXPECT_EQ(loader().loadTimeline("LoaderSample"), nullptr) << "a file without a timeline";
    EXPECT_EQ(linesWith({"layouts/LoaderSample.json", "has no timeline"}).size(), 1u);
    frames(1); // the partial trees go with the release pool (the sanitizer checks none is kept)
}

// A number can be well-formed and still not fit the property it is meant for. It must then be
// refused like any other fault, neither cut down nor turned into infinity.
TEST_F(LayoutLoaderTest, NumbersOutOfRangeGiveOneLineAndNoTree)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // The last case is a valid double, but a float ends near 3.4e38, so 1e300 does not fit a
    // rotation. The tag is 2^64 - 1, whose bits read as a signed number give -1.
    const std::vector<Case> cases = {
        // Too large for a double: the JSON library throws where other faults only return.
        {R"({"version": 1e400, "root": {"kind": "Node"}})", {"not valid JSON", "1e400"}},
        {R"({"root": {"kind": "Node", "position": [-1e400, 0]}})", {"not valid JSON", "1e400"}},
        // Too large for a long long: read as unsigned, it must not wrap to -1.
        {R"({"root": {"kind": "Node", "tag": 18446744073709551615}})", {"\"tag\" must be a whole number"}},
        {R"({"root": {"kind": "Node", "rotation": 1e300}})", {"\"rotation\" must be a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logged.clear();
        EXPECT_EQ(loader().loadFromText(c.text, "inline.json"), nullptr);
        // Copied because the table is constant. The name passed to loadFromText goes in front, so
        // the line must also say which text was at fault.
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "inline.json");
        EXPECT_EQ(linesWith(words).size(), 1u) << (logged.empty() ? "nothing logged" : logged.back());
    }
}

// A wrong value for a known property fails the load, but a property that has no use here does not.
// "text" is known but not for a Sprite, "colour" is not known at all, and each gets a warning of
// its own.
TEST_F(LayoutLoaderTest, PropertiesThatDoNotApplyAreIgnoredWithAWarningAndTheTreeStillLoads)
{
    Node* root = loader().loadFromText(
        R"({"root": {"kind": "Node", "children": [{"kind": "Sprite", "name": "s", "text": "oops", "colour": [1, 2, 3]}]}})",
        "inline.json");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByName<Sprite>("s"), nullptr);
    EXPECT_EQ(linesWith({"inline.json", "\"text\" does not apply to a Sprite"}).size(), 1u);
    EXPECT_EQ(linesWith({"inline.json", "unknown property \"colour\""}).size(), 1u);
}

// A parsed file may be kept between loads only as long as the file on disk is the same, so the
// second load has to notice the rewrite.
TEST_F(LayoutLoaderTest, AFileChangedOnDiskIsReadAgain)
{
    // The process id keeps test runs that go on side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("anvil_layouts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "layouts");
    engine->files().addSearchPath(folder.string(), true);
    const auto write = [&](const std::string& name) {
        // The stream is a temporary that is closed at the end of the statement, so the file is
        // completely written before the load that follows. Opening it again replaces the old
        // content.
        std::ofstream(folder / "layouts" / "Changing.json")
            << R"({"root": {"kind": "Node", "name": ")" << name << R"(", "children": [{"kind": "Node"}]}})";
    };
    write("first");
    Node* first = loader().load("Changing");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "first");
    // The new name is 12 characters longer, so the two versions differ in size even if both are
    // written within one tick of the file time.
    write("second_and_longer");
    Node* second = loader().load("Changing");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "second_and_longer");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace anvil
