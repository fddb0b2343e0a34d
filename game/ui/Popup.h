// The game's one modal dialog: framed title, message, pictures and buttons, filled by one of eight builders.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node/Node.h"
#include "engine/ui/Widget.h"

class StringLang;

namespace anvil {
class Button;
class Label;
class Sprite;
class Text;
} // namespace anvil

/// A node shown over its parent's dim layer (a popup, a panel): while one that holds it stays open beside
/// the one closing, the layer stays up, so that taps never reach what lies behind.
class DimLayerHolder {
public:
    virtual ~DimLayerHolder() = default;
    [[nodiscard]] virtual bool holdsDimLayer() const = 0;

    /// Hides the parent's dim layer unless a child other than the leaving one still holds it.
    static void releaseDimLayer(anvil::Node* parent, const anvil::Node* leaving);
};

/// A modal dialog. The caller creates it, runs exactly one builder, raises its dim layer and adds the
/// popup; a button press closes it, hiding the parent's "dim_layout" child, and calls the caller back.
class Popup : public anvil::Node, public DimLayerHolder {
public:
    /// The tag of the buttons whose standard close calls the confirm callback (the close button has 0).
    static constexpr int kActionTag = 1;
    static constexpr int kCloseTag = 0;
    /// Names of the messages' action button and of the close button, stable for input scripts.
    static constexpr const char* kActionButtonName = "popup_action";
    static constexpr const char* kCloseButtonName = "popup_close";
    /// The name of the parent's dimming layer that every closing button hides.
    static constexpr const char* kDimLayerName = "dim_layout";
    static constexpr const char* kClickSound = "Assets/Music/sfx/click.mp3";
    /// How many buyer pictures the warrior picker cycles through.
    static constexpr int kPickerFrameCount = 6;

    /// An empty popup, handed to deferred release; null when it cannot be made.
    [[nodiscard]] static Popup* create();

    Popup();
    ~Popup() override;

    /// A message with one action button (calls confirm) and, if asked, a close button that only closes.
    void show(const std::string& titleText, const std::string& messageText, const std::string& actionText,
              std::function<void()> confirm, bool showClose);
    /// A message under one picture (a sprite frame); the close button, if asked, calls close.
    void show(const std::string& picture, const std::string& titleText, const std::string& messageText,
              const std::string& actionText, std::function<void()> confirm, std::function<void()> close,
              bool showClose);
    /// A message under two pictures side by side; always with a close button, which calls close.
    void show(const std::string& leftPicture, const std::string& rightPicture, const std::string& titleText,
              const std::string& messageText, const std::string& actionText, std::function<void()> confirm,
              std::function<void()> close);

    /// A question with a picture and two answers, each closing the popup before calling its callback.
    void show2Button(const std::string& picture, const std::string& titleText, const std::string& messageText,
                     const std::string& leftText, const std::string& rightText, std::function<void()> left,
                     std::function<void()> right, bool showClose);
    /// The coin merchant's offer for the current area, with silent 25 %, 50 % and 100 % share buttons.
    void showBankTransfer(StringLang* lang, std::function<void()> quarter, std::function<void()> half,
                          std::function<void()> all);
    /// The warrior picker: a picture cycling through the six buyers until the stop button reports the index.
    void showTouristPicker(const std::string& titleText, const std::string& messageText,
                           const std::string& actionText, std::function<void(int)> picked);
    /// The settings panel: music and effect volumes with minus and plus steps; the steps leave it open.
    /// The language-chooser opener is accepted and not used: nothing in the panel opens the chooser.
    void showSetting(StringLang* lang, std::function<void()> musicDown, std::function<void()> musicUp,
                     std::function<void()> effectsDown, std::function<void()> effectsUp,
                     std::function<void()> openLanguageChooser);
    /// The language chooser: an Indonesian and an English button, each closing before its callback.
    void showChooseLanguage(StringLang* lang, std::function<void()> indonesian, std::function<void()> english,
                            bool showClose);

    /// Replaces the kept message text of the picture messages; the frame keeps its size. Otherwise nothing.
    void updateContentLabel(const std::string& text);

    /// The standard close: touch handler of every close button and of the message action buttons.
    void buttonClicked(anvil::Ref* sender, anvil::Widget::TouchEventType type);

    /// Called once, after one of the popup's buttons has closed it and its callback has run.
    void setClosedHandler(std::function<void()> handler) { closedHandler = std::move(handler); }

    /// True from the moment one of its buttons starts closing the popup; a closing popup ignores
    /// further presses, and the dialog wrappers no longer count it as open.
    [[nodiscard]] bool isClosing() const { return closing; }
    [[nodiscard]] bool holdsDimLayer() const override { return !closing; }

    [[nodiscard]] const std::string& getTitle() const { return title; }
    [[nodiscard]] const std::string& getMessage() const { return message; }
    [[nodiscard]] const std::string& getButtonText() const { return buttonText; }
    /// The message label of the picture messages; null for every other builder.
    [[nodiscard]] anvil::Label* getContentLabel() const { return contentLabel; }

private:
    /// A message with pictures along the top, each (frame name, x from the centre), one button.
    void showPictureMessage(const std::vector<std::pair<std::string, float>>& pictures, const std::string& titleText,
                            const std::string& messageText, const std::string& actionText,
                            std::function<void()> confirm, std::function<void()> close, bool showClose);
    using TouchType = anvil::Widget::TouchEventType;

    void place();
    anvil::Label* makeMessageLabel(const std::string& text);
    void addMiddlePiece(float y, float targetHeight);
    anvil::Sprite* addTopPiece(float y, const std::string& titleText);
    void addBottomPiece(float y);
    void addCloseButton(anvil::Sprite* topPiece);
    void addPicture(const std::string& frameName, float x, float y);
    anvil::Button* makeActionButton(const std::string& text, const std::string& picture);
    anvil::Button* addDirectCloseButton(const std::string& text, const std::string& picture, float x, float y,
                                        std::function<void()> callback, bool clickSound);
    anvil::Text* addSettingText(const std::string& text, float x, float y);
    void addVolumeStep(const std::string& text, float x, float y, std::function<void()> callback,
                       const std::string& key, anvil::Text* value);
    void popIn();

    /// Marks the popup closing; false when it already was.
    bool beginClosing();
    void hideDimLayer();
    void closeDirectly(bool clickSound);
    void reportClosed();
    static void playClick();

    std::string title;
    std::string message;
    std::string buttonText;
    std::function<void()> confirmCallback;
    std::function<void()> closeCallback;
    std::function<void()> closedHandler;
    anvil::Label* contentLabel = nullptr;
    bool closing = false;
};
