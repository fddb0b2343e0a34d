// Test fixture for the rewarded-video features: a scene past the first-area gate, the offers pressed as a
// player would, and the popups and kit calls they lead to.
#pragma once

#include <string>

#include "engine/node/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/ui/Text.h"
#include "game/scene/MurrowVideo.h"
#include "game/scene/SceneHelpers.h"
#include "tests/game/scene/SceneFixture.h"

namespace scene_testing {

class VideoSceneTest : public SceneTest {
protected:
    VideoSceneTest()
    {
        // The banner with its own layout's children, for the summon's title and clock.
        std::string layout = fullLayout();
        const std::string banner = R"("customClass": "ZibbetFeverReader",)";
        layout.replace(layout.find(banner), banner.size(), banner + R"( "file": "ZibbetFever",)");
        useLayout(layout);
    }

    /// A scene in the area, welcomed, with coins enough for the frame loop to run.
    MainScene* startIn(int area, double coins = 1000.0)
    {
        store().setInt("current_city", area);
        store().setDouble("collected_gold_" + std::to_string(area), coins);
        store().setDouble("current_gold_" + std::to_string(area), coins);
        store().setBool("first_time_welcome", true);
        return start();
    }

    /// The popup on top of the root, or null.
    [[nodiscard]] Popup* topPopup() const
    {
        const std::vector<Popup*> all = popups();
        return all.empty() ? nullptr : all.back();
    }

    /// The popup's button of this tag: Popup::kActionTag for its action, Popup::kCloseTag for its close.
    static anvil::Button* buttonTagged(const Popup* popup, int tag)
    {
        for (anvil::Button* button : buttonsOf(popup))
            if (button->getTag() == tag) return button;
        return nullptr;
    }

    /// The popup's close button, which sits on its title piece.
    static anvil::Button* closeButtonOf(const Popup* popup)
    {
        for (anvil::Node* piece : popup->getChildren())
            for (anvil::Node* child : piece->getChildren())
                if (child->getTag() == Popup::kCloseTag)
                    if (auto* button = dynamic_cast<anvil::Button*>(child)) return button;
        return nullptr;
    }

    /// Presses the action button of the top popup; false when there is none.
    bool pressAction()
    {
        Popup* popup = topPopup();
        anvil::Button* action = popup != nullptr ? buttonTagged(popup, Popup::kActionTag) : nullptr;
        if (action == nullptr) return false;
        const anvil::RefPtr<anvil::Button> keep(action);
        press(action);
        return true;
    }

    /// Touches the flying friend and accepts its offer, with the network draw r (1 or 2).
    void acceptDoublerOffer(int draw = 1)
    {
        ASSERT_NE(scene->getMurrowVideo(), nullptr);
        press(scene->getMurrowVideo()->getCharacter());
        ASSERT_NE(topPopup(), nullptr);
        ASSERT_EQ(topPopup()->getTitle(), "Save The Bat!!!");
        anvil::random().scriptInts({draw});
        ASSERT_TRUE(pressAction());
    }

    /// Touches the summon button where the game's layout has it (over the tap band, right of the forge).
    void pressSummonButton()
    {
        summonButton()->setPosition(560.0f, 780.0f);
        frames(1); // the button's picture loop has given it its first picture
        press(summonButton());
    }

    /// One frame more than a second: the next one-second tick has run.
    void tick() { frames(31); }

    [[nodiscard]] std::size_t calls(const char* service, const char* method) const
    {
        return services.calls().count(service, method);
    }

    [[nodiscard]] std::string badge() const
    {
        return scene->getRoot()->getChildByName("bg_x2_time")->getChildByName<anvil::Text>("text_x2_time")->getString();
    }
    [[nodiscard]] bool badgeShown() const { return scene->getRoot()->getChildByName("bg_x2_time")->isVisible(); }
    [[nodiscard]] anvil::Node* summonButton() const { return scene->getRoot()->getChildByName("button_summon"); }
    [[nodiscard]] std::string recordedReward() { return store().getString(MainScene::kRewardKey); }
};

} // namespace scene_testing
