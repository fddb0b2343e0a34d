// The layout reader that builds the fever banner for nodes of the class "ZibbetFeverReader".
#pragma once

namespace anvil {
class LayoutLoader;
class Node;
} // namespace anvil

/// Builds a ZibbetFever wherever a layout names the class "ZibbetFeverReader"; one instance for the process.
class ZibbetFeverReader {
public:
    static constexpr const char* kClassName = "ZibbetFeverReader";

    /// The single reader, created on first call.
    [[nodiscard]] static ZibbetFeverReader* getInstance();
    /// Deletes the single reader; the next getInstance makes a new one.
    static void purge();
    /// Registers the reader with the loader under its class name.
    static void registerWith(anvil::LayoutLoader& loader);

    /// A new banner (autoreleased) for the loader to give the node's properties and children, or null.
    [[nodiscard]] anvil::Node* createNode() const;

private:
    ZibbetFeverReader() = default;
};
