// The framed panel of area cards that the main scene builds in code: the area panel and the transfer picker.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "game/economy/City.h"
#include "game/ui/Popup.h"

namespace anvil {
class Button;
class Sprite;
} // namespace anvil

/// A panel of up to six area cards under a title and a header, with a close button, opened with a pop-in
/// over the main scene's dim layer. Each card's button hands its handler a copy of the card's area record,
/// so a handler never reaches into the panel, which its button removes before the handler runs.
class CityPanel : public anvil::Node, public DimLayerHolder {
public:
    /// Every panel built in code bears this tag on the root.
    static constexpr int kTag = 90;
    static constexpr std::size_t kCardPlaces = 6;
    /// The bottom bar's height in the area panel and in the transfer picker.
    static constexpr float kBranchBottomY = -400.0f;
    static constexpr float kPickerBottomY = -320.0f;

    using CardHandler = std::function<void(const City& city)>;
    using Action = std::function<void()>;

    /// A panel with its frame: the title text, the header on the top bar and the bottom bar at bottomY.
    static CityPanel* create(const std::string& title, const std::string& header, float bottomY);
    bool init(const std::string& title, const std::string& header, float bottomY);

    /// The close button closes the panel, with the click sound when asked, then runs the action (if any).
    void setCloseAction(const std::string& buttonName, bool clickSound, Action action);
    /// Puts the record on the next free card place (none when all six are taken). The card's button,
    /// named buttonName, plays the click sound, closes the panel and calls handler with a copy of the record.
    anvil::Button* addCard(std::unique_ptr<City> city, const std::string& buttonTitle, bool active,
                           const std::string& buttonName, CardHandler handler);
    /// The Coin Merchant strip under the cards; its button plays the click sound, closes, then acts.
    anvil::Button* addBankStrip(const std::string& label, const std::string& buttonTitle,
                                const std::string& buttonName, Action action);
    /// Starts the pop-in from scale 0.3 to 1 in 0.2 s, then shows the panel.
    void popIn();
    /// Hides the dim layer beside the panel (unless a popup or another panel still holds it) and takes the
    /// panel off its parent.
    void close();
    /// An open panel keeps the dim layer up under the popups shown over it.
    [[nodiscard]] bool holdsDimLayer() const override { return true; }

    /// The records of the cards, in card order.
    [[nodiscard]] const std::vector<std::unique_ptr<City>>& getCities() const { return cities_; }
    [[nodiscard]] anvil::Button* getCloseButton() const { return closeButton_; }
    [[nodiscard]] const char* kindName() const override { return "CityPanel"; }

private:
    /// Gives the button a touch-ended handler that plays the click when asked, closes the panel, then acts.
    void armButton(anvil::Button* button, bool clickSound, Action action);

    std::vector<std::unique_ptr<City>> cities_;
    anvil::Sprite* topBar_ = nullptr;
    anvil::Button* closeButton_ = nullptr;
};
