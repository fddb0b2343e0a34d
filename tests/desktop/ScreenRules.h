// Layout rules that a screen a player sees must keep, checked on the running scene as the renderer draws it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "desktop/SceneQuery.h"
#include "desktop/TextFit.h"
#include "desktop/TtfTextMetrics.h"
#include "engine/Engine.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace host::testing {

/// Points a box may pass its bound by before it counts (anti-aliased edges, rounding of scaled pictures).
inline constexpr float kLayoutSlack = 2.0f;

/// What a node draws itself, without its children, in scene points.
inline std::vector<anvil::DrawCommand> ownCommands(anvil::Node* node)
{
    anvil::DrawList list;
    node->draw(list, node->getNodeToWorldTransform(), 255);
    return {list.commands().begin(), list.commands().end()};
}

/// The scene box of the node's own picture, or an empty box when it draws none.
inline anvil::Rect pictureBox(anvil::Node* node)
{
    for (const anvil::DrawCommand& command : ownCommands(node)) {
        if (command.kind == anvil::DrawCommand::Kind::Picture && command.size.width > 0.0f && command.size.height > 0.0f)
            return command.transform.applyToRect(anvil::Rect(0.0f, 0.0f, command.size.width, command.size.height));
    }
    return {};
}

inline bool isEmpty(const anvil::Rect& box) { return box.size.width <= 0.0f || box.size.height <= 0.0f; }

inline anvil::Rect unite(const anvil::Rect& a, const anvil::Rect& b)
{
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const float x0 = std::min(a.getMinX(), b.getMinX());
    const float y0 = std::min(a.getMinY(), b.getMinY());
    return {x0, y0, std::max(a.getMaxX(), b.getMaxX()) - x0, std::max(a.getMaxY(), b.getMaxY()) - y0};
}

/// Whether a lies inside b, give or take the slack.
inline bool inside(const anvil::Rect& a, const anvil::Rect& b)
{
    return a.getMinX() >= b.getMinX() - kLayoutSlack && a.getMaxX() <= b.getMaxX() + kLayoutSlack &&
           a.getMinY() >= b.getMinY() - kLayoutSlack && a.getMaxY() <= b.getMaxY() + kLayoutSlack;
}

/// Whether a and b share more than the slack on both axes.
inline bool overlap(const anvil::Rect& a, const anvil::Rect& b)
{
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > kLayoutSlack &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > kLayoutSlack;
}

inline std::string describe(anvil::Node* node, const anvil::Rect& box)
{
    char where[96];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f) %.0fx%.0f", box.getMinX(), box.getMinY(), box.size.width,
                  box.size.height);
    std::string name = node->getName().empty() ? std::string(node->kindName()) : node->getName();
    if (const auto* button = dynamic_cast<anvil::Button*>(node); button && !button->getTitleText().empty())
        name += " \"" + button->getTitleText() + "\"";
    for (const anvil::DrawCommand& command : ownCommands(node))
        if (command.kind == anvil::DrawCommand::Kind::Text) name += " \"" + command.text + "\"";
    return name + where;
}

/// Whether a player can see the node: its box's centre on screen and inside every clipping ancestor.
inline bool isShown(anvil::Node* node, const anvil::Rect& box)
{
    const anvil::Vec2 centre(box.getMidX(), box.getMidY());
    const anvil::Size screen = anvil::director().getVisibleSize();
    const anvil::Vec2 origin = anvil::director().getVisibleOrigin();
    return anvil::Rect(origin.x, origin.y, screen.width, screen.height).containsPoint(centre) &&
           anvil::clippingAncestorsContain(node, centre);
}

/// The panel a text is drawn on: the nearest ancestor that draws a picture, or a sizeless one whose pieces do
/// (a popup's card is its top, middle and bottom pictures; buttons are controls on a panel, never one of its
/// pieces).
/// A text on a picture smaller than itself, like a sale's figure beside its flying coin, floats over the
/// screen.
inline anvil::Rect panelOf(anvil::Node* node, const anvil::Rect& text)
{
    const anvil::Size screen = anvil::director().getVisibleSize();
    const anvil::Rect whole(0.0f, 0.0f, screen.width, screen.height);
    for (anvil::Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (const anvil::Rect own = pictureBox(p); !isEmpty(own)) {
            const bool floats = own.size.width < text.size.width && own.size.height < text.size.height &&
                                dynamic_cast<anvil::Button*>(p) == nullptr;
            return floats ? whole : own;
        }
        const anvil::Size& size = p->getContentSize();
        if (size.width > 0.0f && size.height > 0.0f) continue; // a bare layout: its panel lies further out
        anvil::Rect pieces;
        for (anvil::Node* child : p->getChildren()) {
            if (!child->isVisible() || dynamic_cast<anvil::Button*>(child) != nullptr) continue;
            pieces = unite(pieces, pictureBox(child));
        }
        if (!isEmpty(pieces)) return pieces;
    }
    return whole;
}

/// The scene box of the text a node draws, as the renderer sets it (fitted into its room), or an empty box.
inline anvil::Rect drawnTextBox(anvil::Node* node, const TtfTextMetrics& metrics)
{
    for (const anvil::DrawCommand& command : ownCommands(node)) {
        if (command.kind != anvil::DrawCommand::Kind::Text || command.text.empty() || command.color.a == 0) continue;
        const float pixelsPerPoint = std::hypot(command.transform.c, command.transform.d);
        const FittedText text = fitText(metrics, command, pixelsPerPoint);
        anvil::Rect box;
        for (std::size_t i = 0; i < text.lines.size(); ++i)
            if (!text.lines[i].empty()) box = unite(box, lineBox(metrics, command, text, i));
        return isEmpty(box) ? box : command.transform.applyToRect(box);
    }
    return {};
}

/// Adds a fault for every pair of the boxed nodes that overlap.
inline void reportOverlaps(const std::vector<std::pair<anvil::Node*, anvil::Rect>>& boxed, std::vector<std::string>& faults)
{
    for (std::size_t i = 0; i < boxed.size(); ++i)
        for (std::size_t j = i + 1; j < boxed.size(); ++j)
            if (overlap(boxed[i].second, boxed[j].second))
                faults.push_back(describe(boxed[i].first, boxed[i].second) + " overlaps " +
                                 describe(boxed[j].first, boxed[j].second));
}

/// Every pair of shown sibling buttons whose pictures overlap.
inline std::vector<std::string> overlappingSiblingButtons(anvil::Node* scene)
{
    std::vector<std::string> faults;
    forEachVisibleNode(scene, [&](anvil::Node* parent) {
        std::vector<std::pair<anvil::Node*, anvil::Rect>> buttons;
        for (anvil::Node* child : parent->getChildren()) {
            if (!child->isVisible() || dynamic_cast<anvil::Button*>(child) == nullptr) continue;
            const anvil::Rect box = pictureBox(child);
            if (!isEmpty(box) && isShown(child, box)) buttons.emplace_back(child, box);
        }
        reportOverlaps(buttons, faults);
    });
    return faults;
}

/// Every shown text whose drawn box leaves its panel, or the screen's width.
inline std::vector<std::string> textsOutsideTheirPanels(anvil::Node* scene, const TtfTextMetrics& metrics)
{
    std::vector<std::string> faults;
    const float width = anvil::director().getVisibleSize().width;
    forEachVisibleNode(scene, [&](anvil::Node* node) {
        const anvil::Rect box = drawnTextBox(node, metrics);
        if (isEmpty(box) || !isShown(node, box)) return;
        const anvil::Rect panel = panelOf(node, box);
        if (!inside(box, panel)) faults.push_back(describe(node, box) + " leaves its panel " + describe(node->getParent(), panel));
        else if (box.getMinX() < -kLayoutSlack || box.getMaxX() > width + kLayoutSlack)
            faults.push_back(describe(node, box) + " leaves the screen");
    });
    return faults;
}

/// Every pair of shown sibling texts whose drawn boxes overlap.
inline std::vector<std::string> overlappingSiblingTexts(anvil::Node* scene, const TtfTextMetrics& metrics)
{
    std::vector<std::string> faults;
    forEachVisibleNode(scene, [&](anvil::Node* parent) {
        std::vector<std::pair<anvil::Node*, anvil::Rect>> texts;
        for (anvil::Node* child : parent->getChildren()) {
            if (!child->isVisible()) continue;
            const anvil::Rect box = drawnTextBox(child, metrics);
            if (!isEmpty(box) && isShown(child, box)) texts.emplace_back(child, box);
        }
        reportOverlaps(texts, faults);
    });
    return faults;
}

/// The scene box of everything the node draws itself (pictures and solid fills), or an empty box.
inline anvil::Rect drawnBox(anvil::Node* node)
{
    anvil::Rect box;
    for (const anvil::DrawCommand& command : ownCommands(node)) {
        if (command.kind == anvil::DrawCommand::Kind::Text || command.size.width <= 0.0f || command.size.height <= 0.0f)
            continue;
        box = unite(box, command.transform.applyToRect(anvil::Rect(0.0f, 0.0f, command.size.width, command.size.height)));
    }
    return box;
}

/// Every shown decoration of a button (a lock, an overlay, an icon) whose drawn box leaves the button's picture.
inline std::vector<std::string> decorationsOutsideTheirButtons(anvil::Node* scene)
{
    std::vector<std::string> faults;
    forEachVisibleNode(scene, [&](anvil::Node* node) {
        if (dynamic_cast<anvil::Button*>(node) == nullptr) return;
        const anvil::Rect button = pictureBox(node);
        if (isEmpty(button) || !isShown(node, button)) return;
        for (anvil::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            const anvil::Rect box = drawnBox(child);
            if (!isEmpty(box) && !inside(box, button))
                faults.push_back(describe(child, box) + " leaves its button " + describe(node, button));
        }
    });
    return faults;
}

} // namespace host::testing
