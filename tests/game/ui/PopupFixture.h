// A main-screen-like root with its dim layer, and lookups of a popup's pieces, for the popup tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/ui/Popup.h"
#include "tests/game/ui/UiFixture.h"

namespace ui_testing {

/// What the popup's callbacks saw: their names in call order and the screen at each call.
struct Calls {
    std::vector<std::string> names;
    std::vector<bool> attached;
    std::vector<bool> dimVisible;
    std::vector<int> clicksBefore;
    std::vector<int> indices;
    Popup* popup = nullptr;
    anvil::Node* dim = nullptr;

    std::function<void()> record(const std::string& name)
    {
        return [this, name] { note(name); };
    }
    std::function<void(int)> recordIndex(const std::string& name)
    {
        return [this, name](int index) {
            indices.push_back(index);
            note(name);
        };
    }
    void note(const std::string& name)
    {
        names.push_back(name);
        attached.push_back(popup != nullptr && popup->getParent() != nullptr);
        dimVisible.push_back(dim != nullptr && dim->isVisible());
        clicksBefore.push_back(clickCount());
    }
};

class PopupTest : public UiTest {
protected:
    PopupTest()
    {
        root = anvil::Layout::create();
        root->setContentSize(anvil::Size(640.0f, 1136.0f));
        root->setAnchorPoint(anvil::Vec2(0.0f, 0.0f));
        scene->addChild(root);
        dim = anvil::Layout::create();
        dim->setName(Popup::kDimLayerName);
        dim->setContentSize(anvil::Size(640.0f, 1136.0f));
        dim->setAnchorPoint(anvil::Vec2(0.0f, 0.0f));
        dim->setTouchEnabled(true);
        dim->setVisible(false);
        root->addChild(dim);
    }

    /// Creates a popup, runs the builder on it, raises the dim layer, adds it and lets the pop-in finish.
    Popup* open(const std::function<void(Popup&, Calls&)>& build)
    {
        Popup* popup = Popup::create();
        calls.popup = popup;
        calls.dim = dim;
        build(*popup, calls);
        if (dim != nullptr) dim->setVisible(true);
        root->addChild(popup);
        seconds(0.3f);
        return popup;
    }

    [[nodiscard]] bool isOnRoot(const Popup* popup) const { return popup->getParent() == root; }

    /// Touches each button every way but a tap: a press cancelled, a press moved and held, then cancelled.
    static void touchEveryWayButEnded(const std::vector<anvil::Button*>& buttons)
    {
        for (anvil::Button* button : buttons) {
            cancelledPress(button);
            movedPress(button);
            anvil::events().touchCancelled(1, centreOf(button));
        }
    }

    /// The popup's own buttons (the close button lives on the top piece), in the order added.
    static std::vector<anvil::Button*> actionButtons(const anvil::Node* popup)
    {
        std::vector<anvil::Button*> buttons;
        for (anvil::Node* child : popup->getChildren())
            if (auto* button = dynamic_cast<anvil::Button*>(child)) buttons.push_back(button);
        return buttons;
    }

    static anvil::Sprite* pieceOf(const anvil::Node* popup, const std::string& picture)
    {
        for (anvil::Node* child : popup->getChildren()) {
            auto* sprite = dynamic_cast<anvil::Sprite*>(child);
            if (sprite != nullptr && sprite->getTexturePath() == picture) return sprite;
        }
        return nullptr;
    }
    static anvil::Sprite* middlePiece(const anvil::Node* p) { return pieceOf(p, "Assets/UI/Popup/pu_mid.png"); }
    static anvil::Sprite* topPiece(const anvil::Node* p) { return pieceOf(p, "Assets/UI/Popup/pu_top.png"); }
    static anvil::Sprite* bottomPiece(const anvil::Node* p) { return pieceOf(p, "Assets/UI/Popup/pu_bottom.png"); }

    /// The close button on the top piece, or null.
    static anvil::Button* closeButton(const anvil::Node* popup)
    {
        const anvil::Sprite* top = topPiece(popup);
        if (top == nullptr) return nullptr;
        for (anvil::Node* child : top->getChildren())
            if (auto* button = dynamic_cast<anvil::Button*>(child); button && button->getTag() == Popup::kCloseTag)
                return button;
        return nullptr;
    }

    /// The pictures of sheet frames (sprites showing no file).
    static std::vector<anvil::Sprite*> framePictures(const anvil::Node* popup)
    {
        std::vector<anvil::Sprite*> pictures;
        for (anvil::Node* child : popup->getChildren()) {
            auto* sprite = dynamic_cast<anvil::Sprite*>(child);
            if (sprite != nullptr && sprite->getTexturePath().empty()) pictures.push_back(sprite);
        }
        return pictures;
    }

    static anvil::Label* messageLabel(const anvil::Node* popup)
    {
        for (anvil::Node* child : popup->getChildren())
            if (auto* label = dynamic_cast<anvil::Label*>(child)) return label;
        return nullptr;
    }

    anvil::Layout* root = nullptr;
    anvil::Layout* dim = nullptr;
    Calls calls;
};

} // namespace ui_testing
