// The layout reader that builds the fever banner for nodes of the class "ZibbetFeverReader".
#pragma once

#include "game/scene/SingleNodeReader.h"

namespace anvil {
class Node;
} // namespace anvil

/// Builds a ZibbetFever wherever a layout names the class "ZibbetFeverReader"; one instance for the process.
class ZibbetFeverReader : public SingleNodeReader<ZibbetFeverReader> {
public:
    static constexpr const char* kClassName = "ZibbetFeverReader";

    /// A new banner (autoreleased) for the loader to give the node's properties and children, or null.
    [[nodiscard]] anvil::Node* createNode() const;

private:
    friend class SingleNodeReader<ZibbetFeverReader>;
    ZibbetFeverReader() = default;
};
