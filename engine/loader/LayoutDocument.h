// A layout file as read and checked: the node descriptions and the timeline, before any node is built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/loader/Timeline.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"

namespace anvil {

/// The node kinds a layout file may name.
enum class NodeKind { Node, Sprite, Label, Text, Button, ImageView, Layout, ListView, ScrollView, LoadingBar };

/// A text shadow as a layout gives it.
struct ShadowSpec {
    Color4B color = Color4B::BLACK;
    Size offset{2.0f, -2.0f};
    int blur = 0;
};

/// One node of a layout file with every property it gives; what it does not give stays empty.
struct NodeSpec {
    NodeKind kind = NodeKind::Node;
    std::string where; ///< where it stands in the file, for log lines: root/children[2] "title"
    std::string customClass;
    std::string file; ///< a layout whose root's children become this node's first children

    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<int> z;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<Size> size;
    LayoutLoader::PercentLayout percent;
    std::optional<Color3B> color;
    std::optional<std::uint8_t> opacity;
    std::optional<bool> cascadeOpacity;

    // Pictures: sprites, image views, bars, buttons and layout backgrounds.
    bool framePictures = false; ///< "textureType": "frame": the names are sprite frames, not files
    std::optional<std::string> texture;
    std::optional<std::string> normal;
    std::optional<std::string> pressed;
    std::optional<std::string> disabled;
    std::optional<bool> flippedX;

    // Text of labels and text widgets.
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<Color4B> textColor;
    std::optional<Size> textArea;
    std::optional<TextAlign> hAlign;
    std::optional<VerticalAlign> vAlign;
    std::optional<ShadowSpec> shadow;

    // Button titles.
    std::optional<std::string> titleText;
    std::optional<std::string> titleFont;
    std::optional<float> titleFontSize;
    std::optional<Color3B> titleColor;

    // Widgets.
    std::optional<bool> touchEnabled;
    std::optional<bool> swallowTouches;
    std::optional<bool> enabled;
    std::optional<bool> stretch;

    // Bars.
    std::optional<float> barPercent;
    std::optional<LoadingBar::Direction> barDirection;

    // Layouts, scroll views and lists.
    std::optional<Layout::BackGroundColorType> backgroundType;
    std::optional<Color3B> backgroundColor;
    std::optional<std::uint8_t> backgroundOpacity;
    std::optional<std::string> backgroundImage;
    std::optional<bool> clipping;
    std::optional<ScrollView::Direction> scrollDirection;
    std::optional<Size> innerSize;
    std::optional<bool> scrollBar;
    std::optional<std::uint8_t> scrollBarOpacity;
    std::optional<float> itemsMargin;
    std::optional<ListView::Gravity> gravity;

    std::vector<NodeSpec> children;
};

/// A whole layout file: its tree and, when it has one, its timeline.
struct LayoutDocument {
    std::string fileName;
    NodeSpec root;
    std::shared_ptr<const TimelineData> timeline; ///< null when the file has none
    std::size_t nodeCount = 0;
};

/// What reading a layout text found: the document, or the one line that says what is wrong and where,
/// and the lines about properties that were ignored.
struct LayoutParseResult {
    std::shared_ptr<const LayoutDocument> document;
    std::string error;
    std::vector<std::string> warnings;
};

/// Reads and checks layout text; fileName goes into the document and the messages.
[[nodiscard]] LayoutParseResult parseLayout(const std::string& text, const std::string& fileName);

/// The kind's name as layout files write it.
[[nodiscard]] const char* nodeKindName(NodeKind kind);

} // namespace anvil
