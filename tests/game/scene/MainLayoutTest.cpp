// Tests of the main layout: every widget the main screen looks up by name and kind, the cart's and the
// banner's children, their pictures, and a tap band left free for taps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CartFixture.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/loader/Timeline.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/scene/Car.h"
#include "game/scene/ZibbetFever.h"

namespace {

// Kinds the lookup table can ask for. isKind turns each value into a cast, so a new value needs a
// case there as well; without one every entry using it fails.
enum class Kind { Text, ImageView, Layout, Sprite, Button, ListView, ScrollView, LoadingBar, Car, ZibbetFever };

// Tests the dynamic type, so an object of a derived class also passes for its base's kind. A null
// node gives false for every kind, because dynamic_cast on a null pointer yields null.
bool isKind(const anvil::Node* node, Kind kind)
{
    switch (kind) {
    case Kind::Text: return dynamic_cast<const anvil::Text*>(node) != nullptr;
    case Kind::ImageView: return dynamic_cast<const anvil::ImageView*>(node) != nullptr;
    case Kind::Layout: return dynamic_cast<const anvil::Layout*>(node) != nullptr;
    case Kind::Sprite: return dynamic_cast<const anvil::Sprite*>(node) != nullptr;
    case Kind::Button: return dynamic_cast<const anvil::Button*>(node) != nullptr;
    case Kind::ListView: return dynamic_cast<const anvil::ListView*>(node) != nullptr;
    case Kind::ScrollView: return dynamic_cast<const anvil::ScrollView*>(node) != nullptr;
    case Kind::LoadingBar: return dynamic_cast<const anvil::LoadingBar*>(node) != nullptr;
    case Kind::Car: return dynamic_cast<const Car*>(node) != nullptr;
    case Kind::ZibbetFever: return dynamic_cast<const ZibbetFever*>(node) != nullptr;
    }
    // Reached for a value that has no case above. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point at the gap.
    return false;
}

/// A widget looked up by name under a parent, itself given by its path of names from the root.
struct Entry {
    // Names from the root downwards, without the widget's own name. An empty list means the widget
    // hangs directly under the root.
    std::vector<std::string> parent;
    std::string name;
    Kind kind;
};

// Builds the table in an order where a parent's own entry comes before the entries below it. The
// test stops at the first null, so a lost container is reported under its own name and not under
// that of a child.
std::vector<Entry> mainSceneEntries()
{
    const std::vector<std::string> root;
    const std::vector<std::string> background = {"main_background"};
    const std::vector<std::string> menu = {"menu_listview_bg"};
    const std::vector<std::string> stats = {"menu_listview_bg", "statistic_scroll_view"};
    std::vector<Entry> entries = {
        {root, "text_city_name", Kind::Text},
        {root, "text_city_des", Kind::Text},
        {root, "main_background", Kind::ImageView},
        {root, "panel_info", Kind::Layout},
        {root, "bg_x2_time", Kind::Sprite},
        {root, "button_summon", Kind::Sprite},
        {root, "button_menu_more", Kind::Button},
        {root, "dim_layout", Kind::Layout},
        {root, "zibbet_fever", Kind::ZibbetFever},
        {root, "menu_listview_bg", Kind::ImageView},
        {root, "vendaro", Kind::Sprite},
        {background, "button_city", Kind::Button},
        {background, "tap_progress_bar_bg", Kind::ImageView},
        {{"main_background", "tap_progress_bar_bg"}, "tap_progress_bar", Kind::LoadingBar},
        {background, "car", Kind::Car},
        {background, "tv", Kind::Sprite},
        {{"panel_info"}, "text_collected_gold", Kind::Text},
        {{"panel_info"}, "text_zibbet_price", Kind::Text},
        {{"panel_info"}, "text_zibbet_min", Kind::Text},
        {{"bg_x2_time"}, "text_x2_time", Kind::Text},
        {{"button_menu_more"}, "image", Kind::ImageView},
        {menu, "car_menu_list_view", Kind::ListView},
        {menu, "recipe_menu_list_view", Kind::ListView},
        {menu, "promo_menu_list_view", Kind::ListView},
        {menu, "item_menu_list_view", Kind::ListView},
        {menu, "statistic_scroll_view", Kind::ScrollView},
        {menu, "layout_welcome", Kind::Layout},
    };
    // The numbered buttons start at 1 and both bounds are inclusive: button_skill_1 to
    // button_skill_5 here, button_menu_1 to button_menu_4 on the next line.
    for (int i = 1; i <= 5; ++i) entries.push_back({root, "button_skill_" + std::to_string(i), Kind::Button});
    for (int i = 1; i <= 4; ++i) entries.push_back({root, "button_menu_" + std::to_string(i), Kind::Button});
    for (const char* name : {"stat_total_income", "stat_speaker_multiplier", "stat_customer_delay",
                             "stat_zibbet_min_record", "stat_murrow_friend_delay", "stat_customer_type"})
        entries.push_back({stats, name, Kind::Text});
    for (const char* name : {"button_setting", "button_game_center", "button_rate", "button_leaderboard",
                             "button_achievement", "button_share"})
        entries.push_back({stats, name, Kind::Button});
    return entries;
}

// Names of the cart's direct children: seven fixed ones, pan_0 to pan_6, and three more, which
// makes the 17 the cart test expects.
std::vector<std::string> cartChildren()
{
    std::vector<std::string> names = {"car", "speaker", "tent", "banner", "fan", "fan2", "pan"};
    // These start at 0, unlike the numbered buttons, so the inclusive bound of 6 gives seven
    // names.
    for (int i = 0; i <= 6; ++i) names.push_back("pan_" + std::to_string(i));
    names.insert(names.end(), {"murrow", "bowl", "seller"});
    return names;
}

// Goes down one name at a time. An empty path returns the starting node itself, which is how
// entries under the root are resolved, and a name that is not found gives null.
anvil::Node* follow(anvil::Node* from, const std::vector<std::string>& path)
{
    for (const std::string& name : path) {
        // Covers both a null start and a miss in the previous step. A miss on the last name leaves
        // the loop and is returned as null below.
        if (from == nullptr) return nullptr;
        from = from->getChildByName(name);
    }
    return from;
}

/// Every node of the subtree, scroll view contents included.
void walk(anvil::Node* node, const std::function<void(anvil::Node*)>& visit)
{
    // The node is visited before its child list is read, so parents come before their children. A
    // visitor should leave the child lists alone, since the loop below is iterating over one of
    // them.
    visit(node);
    for (anvil::Node* child : node->getChildren()) walk(child, visit);
}

// Loads the layout afresh for each test, since googletest constructs a new fixture object every
// time. A test may therefore change the tree or the size without affecting the next one.
class MainLayoutTest : public cart_testing::CartTest {
protected:
    // A constructor cannot use the fatal ASSERT macros, so the null check on root is left to the
    // first line of each test.
    MainLayoutTest() { root = loadMainLayout(); }

    anvil::Node* root = nullptr;
};

TEST_F(MainLayoutTest, EveryLookedUpWidgetIsThereWithItsKind)
{
    ASSERT_NE(root, nullptr);
    const auto entries = mainSceneEntries();
    // 27 written entries plus 5 skill buttons, 4 menu buttons, 6 statistics texts and 6 statistics
    // buttons. The count catches an entry dropped from the table, which the loop below could not
    // notice.
    EXPECT_EQ(entries.size(), 48u);
    for (const Entry& entry : entries) {
        anvil::Node* parent = follow(root, entry.parent);
        // Fatal, because the next line calls through the pointer. The kind check further down is
        // not fatal, so one run lists every widget of the wrong kind.
        ASSERT_NE(parent, nullptr) << entry.name;
        anvil::Node* node = parent->getChildByName(entry.name);
        ASSERT_NE(node, nullptr) << entry.name;
        EXPECT_TRUE(isKind(node, entry.kind)) << entry.name << " is a " << node->kindName();
    }
}

// Checks the pieces first and then the animations, because a timeline finds what it moves by the
// names of those same children.
TEST_F(MainLayoutTest, CartHoldsItsSeventeenPiecesAndAnimations)
{
    ASSERT_NE(root, nullptr);
    auto* cart = follow(root, {"main_background", "car"});
    ASSERT_NE(cart, nullptr);
    const auto names = cartChildren();
    EXPECT_EQ(names.size(), 17u);
    for (const std::string& name : names) {
        auto* piece = cart->getChildByName<anvil::Sprite>(name);
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_TRUE(piece->hasPicture()) << name;
    }
    // These two are present from the start but hidden, so they must be found by name even though
    // nothing of them shows.
    EXPECT_FALSE(cart->getChildByName("murrow")->isVisible());
    EXPECT_FALSE(cart->getChildByName("bowl")->isVisible());

    anvil::RefPtr<anvil::Timeline> timeline(anvil::layouts().loadTimeline("Car"));
    ASSERT_TRUE(timeline);
    for (const char* animation : {"sell_anim", "sell_anim_2", "korea_sell_anim_2"})
        EXPECT_TRUE(timeline->hasAnimation(animation)) << animation;
    // Each track names its target. A renamed cart piece would leave its track without a node to
    // move, and this loop reports that name.
    for (const anvil::TimelineTrack& track : timeline->getData().tracks)
        EXPECT_NE(cart->getChildByName(track.target), nullptr) << track.target;
}

// The same contract as for the cart: named children first, then a timeline whose track targets
// must all be children of the banner.
TEST_F(MainLayoutTest, BannerHoldsItsTextsAndLoop)
{
    ASSERT_NE(root, nullptr);
    anvil::Node* banner = root->getChildByName("zibbet_fever");
    ASSERT_NE(banner, nullptr);
    // Both holders carry a child called "text", so the text has to be looked up under its holder
    // and not under the banner.
    for (const char* holder : {"bg", "multiplier_bg"}) {
        anvil::Node* background = banner->getChildByName(holder);
        ASSERT_NE(background, nullptr) << holder;
        EXPECT_NE(background->getChildByName<anvil::Text>("text"), nullptr) << holder;
    }
    anvil::RefPtr<anvil::Timeline> timeline(anvil::layouts().loadTimeline("ZibbetFever"));
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->hasAnimation("bg_fade"));
    for (const anvil::TimelineTrack& track : timeline->getData().tracks)
        EXPECT_NE(banner->getChildByName(track.target), nullptr) << track.target;
}

// Works in the scroll view's inner coordinates, where y grows upwards from the bottom of the
// content. With content 800 high and a view 500 high, top is 800 and the fold lies at 300.
TEST_F(MainLayoutTest, StatisticsViewReadsOnItsPanelAndShowsThatMoreLiesBelowItsFold)
{
    ASSERT_NE(root, nullptr);
    auto* view = follow(root, {"menu_listview_bg", "statistic_scroll_view"});
    auto* scroll = dynamic_cast<anvil::ScrollView*>(view);
    ASSERT_NE(scroll, nullptr);
    // The view opens at the top of what it holds; below the fold lies what only a drag shows.
    const float top = scroll->getInnerContainerSize().height;
    // Lowest y visible before any drag: the content height less the height of the window onto it.
    const float fold = top - scroll->getContentSize().height;
    // Least height a button must show on each side of the fold to count as cut. With the fold at
    // 300, a button from 270 to 330 counts (30 on both sides), while one from 290 to 350 does not
    // (10 below).
    constexpr float kPeek = 20.0f;
    int cut = 0;
    for (const char* name : {"button_setting", "button_game_center", "button_rate", "button_leaderboard",
                             "button_achievement", "button_share"}) {
        auto* button = dynamic_cast<anvil::Button*>(view->getChildByName(name));
        ASSERT_NE(button, nullptr) << name;
        const anvil::Rect box = button->getBoundingBox();
        // Content outside 0 to top could not be reached by dragging, so every button's box must
        // fit between the two.
        EXPECT_GE(box.getMinY(), 0.0f) << name << " can be scrolled to";
        EXPECT_LE(box.getMaxY(), top) << name << " can be scrolled to";
        // Enough of it on each side of the fold to see that it goes on.
        if (box.getMaxY() - fold >= kPeek && fold - box.getMinY() >= kPeek) ++cut;
    }
    EXPECT_GT(cut, 0) << "a row of buttons shows above the fold and goes on below it, so a player sees there is more";

    // The panel behind is a light picture: the six lines are written dark on it.
    for (const char* name : {"stat_total_income", "stat_speaker_multiplier", "stat_customer_delay",
                             "stat_zibbet_min_record", "stat_murrow_friend_delay", "stat_customer_type"}) {
        auto* line = dynamic_cast<anvil::Text*>(view->getChildByName(name));
        ASSERT_NE(line, nullptr) << name;
        const anvil::Color4B colour = line->getTextColor();
        // Weighted brightness of the text on a scale of 0 to 255. The weights add up to 1, so a
        // grey of 60 gives 60 and passes, while white gives 255 and fails.
        EXPECT_LT(0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b, 100.0) << name;
    }
}

// These widgets belong to states that come later, so a fresh layout must not show them. The dim
// layer's touch settings are checked while it is hidden, since they have to be in place before it
// is shown.
TEST_F(MainLayoutTest, OverlaysStartHidden)
{
    ASSERT_NE(root, nullptr);
    auto* dim = root->getChildByName<anvil::Layout>("dim_layout");
    ASSERT_NE(dim, nullptr);
    EXPECT_FALSE(dim->isVisible());
    EXPECT_TRUE(dim->isTouchEnabled());
    EXPECT_TRUE(dim->isSwallowTouches());
    // The element type is spelled out on the first path so that the braced lists after it are read
    // as paths of names.
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"zibbet_fever"}, {"button_summon"}, {"vendaro"}, {"bg_x2_time"},
          {"menu_listview_bg", "layout_welcome"}, {"main_background", "tv"}}) {
        anvil::Node* node = follow(root, path);
        ASSERT_NE(node, nullptr) << path.back();
        EXPECT_FALSE(node->isVisible()) << path.back();
    }
}

// Walks the whole tree instead of a list of names, so a widget added to the layout later is
// checked without changing this test.
TEST_F(MainLayoutTest, EveryPictureResolves)
{
    ASSERT_NE(root, nullptr);
    // Counts the pictures looked at. Without the lower bound at the end, a nearly empty tree would
    // pass with nothing checked.
    int checked = 0;
    walk(root, [&checked](anvil::Node* node) {
        std::string picture;
        if (auto* sprite = dynamic_cast<anvil::Sprite*>(node)) {
            EXPECT_TRUE(sprite->hasPicture()) << node->getName();
            ++checked;
            // A sprite is asked directly whether it has a picture. The code below is for widgets
            // that give a texture path, which is looked up in the cache.
            return;
        }
        if (auto* image = dynamic_cast<anvil::ImageView*>(node)) picture = image->getTexturePath();
        // For a button the picture of its normal state is the one checked.
        if (auto* button = dynamic_cast<anvil::Button*>(node)) picture = button->getNormalTexturePath();
        // A widget with no path set is allowed and is left out of the count.
        if (picture.empty()) return;
        EXPECT_TRUE(anvil::textures().hasPicture(picture)) << node->getName() << ": " << picture;
        ++checked;
    });
    EXPECT_GT(checked, 40);
}

// The fixture's own tree was loaded while the readers were registered, so the layout is loaded a
// second time after they are removed. The custom nodes must then be missing, with the reader named
// in the log.
TEST_F(MainLayoutTest, WithoutReadersTheCustomNodesAreLeftOut)
{
    anvil::layouts().unregisterReader(CarReader::kClassName);
    anvil::layouts().unregisterReader(ZibbetFeverReader::kClassName);
    anvil::Node* bare = anvil::layouts().load("MainScene");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(follow(bare, {"main_background", "car"}), nullptr);
    EXPECT_EQ(bare->getChildByName("zibbet_fever"), nullptr);
    // A sibling of the cart is still there, which shows that an unknown node is skipped alone and
    // does not take its parent or the rest of the layout with it.
    EXPECT_NE(follow(bare, {"main_background", "tv"}), nullptr);
    EXPECT_TRUE(wasLogged("CarReader"));
}

/// The main layout at the visible size of a frame, with a catch-all listener after every widget.
class TapBandTest : public cart_testing::CartTest, public ::testing::WithParamInterface<anvil::Size> {
protected:
    // GetParam is a static function, so it can be used here although the interface base is
    // constructed after CartTest. The frame has to be configured before the layout is loaded and
    // sized.
    TapBandTest() : CartTest(cart_testing::configWithFrame(GetParam()))
    {
        root = loadMainLayout();
        if (root != nullptr) {
            // The new size must be set before relayout, which places the children by it.
            root->setContentSize(anvil::director().getVisibleSize());
            anvil::layouts().relayout(root);
        }
        band = anvil::TouchListener::create();
        // Counts a touch that got past the widgets and claims it by returning true. The callback
        // holds this, so it must not be called after the fixture is gone.
        band->onTouchBegan = [this](anvil::Touch*) {
            ++bandTouches;
            return true;
        };
        anvil::events().addEventListenerWithFixedPriority(band.get(), 1);
    }

    anvil::Node* root = nullptr;
    anvil::RefPtr<anvil::TouchListener> band;
    int bandTouches = 0;
};

// Probes three columns at 13 heights, from 0.49 to 0.85 of the visible height in steps of 0.03,
// which makes 39 points per frame. Each touch must reach the catch-all listener.
TEST_P(TapBandTest, MiddleOfTheBandIsLeftToTaps)
{
    ASSERT_NE(root, nullptr);
    const anvil::Size visible = anvil::director().getVisibleSize();
    int touches = 0;
    for (float x : {200.0f, 320.0f, 440.0f}) {
        for (float fraction = 0.49f; fraction < 0.86f; fraction += 0.03f) {
            const anvil::Vec2 point(x, visible.height * fraction);
            // The running count doubles as the touch id, so every point has its own. Ending the
            // touch at once leaves none open when the next begins.
            anvil::events().touchBegan(touches, point);
            anvil::events().touchEnded(touches, point);
            ++touches;
            EXPECT_EQ(bandTouches, touches) << "a widget takes the touch at (" << x << ", " << point.y << ")";
            // Brings the counters level again after a miss. If the third touch is taken by a
            // widget, bandTouches is 2 against 3; without this line every later point would be
            // reported too.
            bandTouches = touches;
        }
    }
}

// Height to width runs from 1.33 (768 x 1024) through 1.5 and 1.78 to 2.17 (1080 x 2340), so the
// band is tested on squat and tall screens.
INSTANTIATE_TEST_SUITE_P(Frames, TapBandTest,
                         ::testing::Values(anvil::Size(640.0f, 1136.0f), anvil::Size(640.0f, 960.0f),
                                           anvil::Size(768.0f, 1024.0f), anvil::Size(1080.0f, 2340.0f)));

// Checks by geometry what TapBandTest checks by touch. The limits of 0.48 and 0.86 lie just
// outside the probed heights of 0.49 to 0.85.
TEST_F(MainLayoutTest, MenuSitsBelowTheBandAndTheInfoPanelAbove)
{
    ASSERT_NE(root, nullptr);
    root->setContentSize(anvil::director().getVisibleSize());
    anvil::layouts().relayout(root);
    const float height = anvil::director().getVisibleSize().height;
    // Gives the bottom and top of a node in world space. A bounding box is in the parent's
    // coordinates, so both corners are converted through the parent, which must exist; the root
    // itself cannot be passed.
    const auto worldBox = [](const anvil::Node* node) {
        const anvil::Rect box = node->getBoundingBox();
        const anvil::Node* parent = node->getParent();
        const anvil::Vec2 low = parent->convertToWorldSpace(box.origin);
        const anvil::Vec2 high = parent->convertToWorldSpace(anvil::Vec2(box.getMaxX(), box.getMaxY()));
        return std::pair<float, float>(low.y, high.y);
    };
    EXPECT_LE(worldBox(root->getChildByName("menu_listview_bg")).second, 0.48f * height);
    for (int i = 1; i <= 4; ++i)
        EXPECT_LE(worldBox(root->getChildByName("button_menu_" + std::to_string(i))).second, 0.48f * height);
    EXPECT_GE(worldBox(root->getChildByName("panel_info")).first, 0.86f * height);
    // The background must start at or below the band's lower limit and end at the top of the
    // screen, within half a unit for rounding, so that it lies behind the whole band.
    const auto background = worldBox(root->getChildByName("main_background"));
    EXPECT_LE(background.first, 0.48f * height);
    EXPECT_NEAR(background.second, height, 0.5f);
}

} // namespace
