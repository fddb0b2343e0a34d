// An engine with the game's sheets and readers, a base scene to push the mini-games over, and touch helpers.
#pragma once

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "game/app/SplashScene.h"
#include "game/minigames/MiniGameSupport.h"
#include "game/ui/Popup.h"
#include "tests/game/scene/CartFixture.h"

namespace minigame_testing {

/// The engine of the cart tests, with the three sprite sheets of the splash loaded.
class MiniGameTest : public cart_testing::CartTest {
protected:
    explicit MiniGameTest(const anvil::EngineConfig& config = cart_testing::configWithFrame()) : CartTest(config)
    {
        SplashScene::loadSpriteSheets();
    }

    /// Pushes scene over the running one, lets the push happen and returns its layer (tag 1) as T.
    template <class T>
    T* open(anvil::Scene* scene)
    {
        anvil::director().pushScene(scene);
        frames(1);
        return dynamic_cast<T*>(scene->getChildByTag(minigame::kLayerTag));
    }

    /// A press and release at a scene point.
    static void touchAt(anvil::Vec2 point, int id = 7)
    {
        anvil::events().touchBegan(id, point);
        anvil::events().touchEnded(id, point);
    }

    /// The first popup under node (its direct children).
    static Popup* popupIn(const anvil::Node* node)
    {
        for (anvil::Node* child : node->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        return nullptr;
    }

    /// Presses the action button of the intro popup under root and lets it close.
    void confirmIntro(const anvil::Node* root)
    {
        Popup* popup = popupIn(root);
        ASSERT_NE(popup, nullptr);
        seconds(0.3f); // the pop-in
        for (anvil::Node* child : popup->getChildren()) {
            if (auto* button = dynamic_cast<anvil::Button*>(child)) {
                tap(button);
                frames(1);
                return;
            }
        }
        FAIL() << "the intro popup has no button";
    }

    /// A listener below everything (fixed priority) that counts the touches reaching it.
    int* listenBelow()
    {
        auto* listener = anvil::TouchListener::create();
        listener->onTouchBegan = [this](anvil::Touch*) {
            ++touchesBelow;
            return true;
        };
        anvil::events().addEventListenerWithFixedPriority(listener, 100);
        return &touchesBelow;
    }


    int touchesBelow = 0;
};

} // namespace minigame_testing
