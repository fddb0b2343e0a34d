// The layout reader that builds the cart for nodes of the class "CarReader".
#pragma once

#include "game/scene/SingleNodeReader.h"

namespace anvil {
class Node;
} // namespace anvil

/// Builds a Car wherever a layout names the class "CarReader"; one instance for the process.
class CarReader : public SingleNodeReader<CarReader> {
public:
    static constexpr const char* kClassName = "CarReader";

    /// A new cart (autoreleased) for the loader to give the node's properties and children, or null.
    [[nodiscard]] anvil::Node* createNode() const;

private:
    friend class SingleNodeReader<CarReader>;
    CarReader() = default;
};
