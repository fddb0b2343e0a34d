// The layout loader: node trees and timelines from our JSON layout files, custom readers and re-layout.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace anvil {

class Node;
class Timeline;
struct LayoutDocument;
struct NodeSpec;

/// Builds node trees from the layout files "layouts/<BaseName>.json" (found through the search paths) and
/// the timelines they hold. A file is read and checked once and kept; later loads build from what was
/// kept (a file changed on disk is read again). The format is described in engine/loader/LayoutFormat.md.
///
/// A missing or malformed file (bad JSON, an unknown kind, a property of the wrong type, a missing
/// referenced file) logs one line naming the file and the fault, and the load returns null: nothing of a
/// half-built tree is handed out.
class LayoutLoader {
public:
    /// Builds the node of a custom class; the loader then applies the node's properties and children.
    using NodeFactory = std::function<Node*()>;

    LayoutLoader();
    ~LayoutLoader();
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    /// Registers (or replaces) the factory for nodes whose "customClass" is className.
    void registerReader(const std::string& className, NodeFactory factory);
    void unregisterReader(const std::string& className);
    [[nodiscard]] bool hasReader(const std::string& className) const;

    /// The tree of the layout file of that base name: its root, autoreleased, or null.
    Node* load(const std::string& baseName);
    /// A tree from layout text; fileName names it in log lines and resolves nothing.
    Node* loadFromText(const std::string& text, const std::string& fileName);

    /// A new timeline of the layout file (autoreleased: the caller retains it), or null when the file has
    /// no timeline or fails to load.
    Timeline* loadTimeline(const std::string& baseName);

    /// Applies the percent positions and sizes of every loaded node under root again, from the top down,
    /// against the parents' current sizes; call it after giving the root its final size.
    void relayout(Node* root);

    /// Forgets the files read so far.
    void clearCache();

    /// "layouts/<baseName>.json"
    [[nodiscard]] static std::string pathFor(const std::string& baseName);

    /// A position or size given as fractions of the parent's content size; an axis without one keeps its
    /// value.
    struct PercentLayout {
        std::optional<float> positionX, positionY, sizeX, sizeY;
        [[nodiscard]] bool any() const { return positionX || positionY || sizeX || sizeY; }
    };
    /// Applies a percent layout against the node's parent (nothing without a parent).
    static void applyPercent(Node& node, const PercentLayout& layout);

private:
    struct Build;

    std::shared_ptr<const LayoutDocument> document(const std::string& baseName);
    Node* buildRoot(const LayoutDocument& doc, const std::string& baseName);
    /// The node (autoreleased) added to parent, or null when it is left out or the build failed.
    Node* buildNode(const NodeSpec& spec, Node* parent, Build& build);
    Node* createNode(const NodeSpec& spec, Build& build);
    bool buildChildren(const NodeSpec& spec, Node* node, Build& build);
    void forgetUnusedNodes();
    void watchFrames();

    struct CachedFile {
        std::shared_ptr<const LayoutDocument> document;
        long long stamp = 0;
        unsigned long long size = 0;
    };
    struct PercentEntry {
        RefPtr<Node> node; // kept so that an address is never taken for another node's entry
        PercentLayout layout;
    };

    std::unordered_map<std::string, NodeFactory> readers_;
    std::unordered_map<std::string, CachedFile> files_;
    std::unordered_map<const Node*, PercentEntry> percent_;
    bool watchingFrames_ = false;
};

} // namespace anvil
