// A scene: the root of what the director shows, sized to the visible area.
#pragma once

#include "engine/node/Node.h"

namespace anvil {

/// The root of a screen. The director runs one at a time (or a transition between two).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    [[nodiscard]] const char* kindName() const override { return "Scene"; }
};

/// A full-screen layer: the usual owner of a screen's tree, updates and listeners.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    [[nodiscard]] const char* kindName() const override { return "Layer"; }
};

} // namespace anvil
