// The layout reader that builds the cart for nodes of the class "CarReader".
#pragma once

namespace anvil {
class LayoutLoader;
class Node;
} // namespace anvil

/// Builds a Car wherever a layout names the class "CarReader"; one instance for the process.
class CarReader {
public:
    static constexpr const char* kClassName = "CarReader";

    /// The single reader, created on first call.
    [[nodiscard]] static CarReader* getInstance();
    /// Deletes the single reader; the next getInstance makes a new one.
    static void purge();
    /// Registers the reader with the loader under its class name.
    static void registerWith(anvil::LayoutLoader& loader);

    /// A new cart (autoreleased) for the loader to give the node's properties and children, or null.
    [[nodiscard]] anvil::Node* createNode() const;

private:
    CarReader() = default;
};
