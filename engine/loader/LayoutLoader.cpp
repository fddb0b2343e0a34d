// The layout loader: builds node trees from checked layout files, applies properties and percent layout.
#include "engine/loader/LayoutLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/loader/LayoutDocument.h"
#include "engine/loader/Timeline.h"
#include "engine/node/Label.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace anvil {

/// What one load carries along: the files being built (outermost first) and the percent entries made,
/// taken back when the load fails.
struct LayoutLoader::Build {
    // baseName is what buildChildren() compares to find files that refer to each other, and
    // fileName is what log lines show. A tree built from text has an empty baseName, which no
    // reference can match.
    struct File {
        std::string baseName;
        std::string fileName;
    };
    // Used as a stack: buildChildren() pushes a referenced file before building its children and
    // pops it afterwards, so the last entry is the file whose nodes are being built.
    std::vector<File> files;
    // Keys this load added to percent_; buildRoot() erases them when no tree is handed out.
    std::vector<const Node*> remembered;
    // Tells the two null results of buildNode() apart: with failed set the whole load is given up,
    // without it only that node and its children are missing.
    bool failed = false;

    [[nodiscard]] const char* fileName() const { return files.empty() ? "?" : files.back().fileName.c_str(); }
};

namespace {

constexpr std::string_view kLayoutFolder = "layouts/";
constexpr std::string_view kLayoutExtension = ".json";

/// A base name stays inside the layout folder: no folders, no way up, not empty.
bool isBaseName(const std::string& name)
{
    // Refusing a leading dot covers "..", and refusing both slashes keeps names to a single path
    // component on every platform.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

std::string withoutExtension(const std::string& name)
{
    // The comparison is strict, so ".json" alone is not cut down to an empty name; it stays as it
    // is and isBaseName() then refuses it for its leading dot. "MainScene.json" becomes
    // "MainScene", which makes both spellings equal in the cycle check.
    if (name.size() > kLayoutExtension.size() && name.ends_with(kLayoutExtension))
        return name.substr(0, name.size() - kLayoutExtension.size());
    return name;
}

Node* createOfKind(NodeKind kind)
{
    // There is no default case, so null comes back only for a value outside the enumeration.
    switch (kind) {
    case NodeKind::Node: return Node::create();
    case NodeKind::Sprite: return Sprite::create();
    case NodeKind::Label: return Label::create();
    case NodeKind::Text: return Text::create();
    case NodeKind::Button: return Button::create();
    case NodeKind::ImageView: return ImageView::create();
    case NodeKind::Layout: return Layout::create();
    case NodeKind::ListView: return ListView::create();
    case NodeKind::ScrollView: return ScrollView::create();
    case NodeKind::LoadingBar: return LoadingBar::create();
    }
    return nullptr;
}

void applyPictures(Node& node, const NodeSpec& s)
{
    // One flag decides for every picture of the node: all its names are sprite frames or all are
    // files.
    const TextureResType type = s.framePictures ? TextureResType::PLIST : TextureResType::LOCAL;
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        if (s.texture) {
            if (s.framePictures) sprite->setSpriteFrame(*s.texture);
            else sprite->setTexture(*s.texture);
        }
        if (s.flippedX) sprite->setFlippedX(*s.flippedX);
    } else if (auto* image = dynamic_cast<ImageView*>(&node)) {
        if (s.texture) image->loadTexture(*s.texture, type);
    } else if (auto* bar = dynamic_cast<LoadingBar*>(&node)) {
        if (s.texture) bar->loadTexture(*s.texture, type);
        if (s.barDirection) bar->setDirection(*s.barDirection);
        if (s.barPercent) bar->setPercent(*s.barPercent);
    }
    // Tested apart from the chain above, so a button gets its pictures and title whatever the
    // earlier casts matched.
    if (auto* button = dynamic_cast<Button*>(&node)) {
        if (s.normal) button->loadTextureNormal(*s.normal, type);
        if (s.pressed) button->loadTexturePressed(*s.pressed, type);
        if (s.disabled) button->loadTextureDisabled(*s.disabled, type);
        if (s.titleFont) button->setTitleFontName(*s.titleFont);
        if (s.titleFontSize) button->setTitleFontSize(*s.titleFontSize);
        if (s.titleColor) button->setTitleColor(*s.titleColor);
        if (s.titleText) button->setTitleText(*s.titleText);
    }
}

void applyText(Node& node, const NodeSpec& s)
{
    if (auto* label = dynamic_cast<Label*>(&node)) {
        if (s.font) label->setFontName(*s.font);
        if (s.fontSize) label->setFontSize(*s.fontSize);
        if (s.textArea) label->setDimensions(s.textArea->width, s.textArea->height);
        if (s.hAlign) label->setHorizontalAlignment(*s.hAlign);
        if (s.vAlign) label->setVerticalAlignment(*s.vAlign);
        if (s.textColor) label->setTextColor(*s.textColor);
        if (s.shadow) label->enableShadow(s.shadow->color, s.shadow->offset, s.shadow->blur);
        // The string goes in last, when font, size, area and alignment are already the final ones.
        if (s.text) label->setString(*s.text);
    } else if (auto* text = dynamic_cast<Text*>(&node)) {
        if (s.font) text->setFontName(*s.font);
        if (s.fontSize) text->setFontSize(*s.fontSize);
        if (s.textArea) text->setTextAreaSize(*s.textArea);
        if (s.hAlign) text->setTextHorizontalAlignment(*s.hAlign);
        if (s.vAlign) text->setTextVerticalAlignment(*s.vAlign);
        if (s.textColor) text->setTextColor(*s.textColor);
        if (s.shadow) text->enableShadow(s.shadow->color, s.shadow->offset, s.shadow->blur);
        if (s.text) text->setString(*s.text);
    }
}

void applyContainer(Node& node, const NodeSpec& s)
{
    // The three blocks are separate tests rather than a chain, so a node that is several of these
    // classes at once gets the properties of each.
    if (auto* layout = dynamic_cast<Layout*>(&node)) {
        if (s.backgroundType) layout->setBackGroundColorType(*s.backgroundType);
        if (s.backgroundColor) layout->setBackGroundColor(*s.backgroundColor);
        if (s.backgroundOpacity) layout->setBackGroundColorOpacity(*s.backgroundOpacity);
        if (s.backgroundImage)
            layout->setBackGroundImage(*s.backgroundImage, s.framePictures ? TextureResType::PLIST : TextureResType::LOCAL);
        if (s.clipping) layout->setClippingEnabled(*s.clipping);
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(&node)) {
        if (s.scrollDirection) scroll->setDirection(*s.scrollDirection);
        if (s.innerSize) scroll->setInnerContainerSize(*s.innerSize);
        if (s.scrollBar) scroll->setScrollBarEnabled(*s.scrollBar);
        if (s.scrollBarOpacity) scroll->setScrollBarOpacity(*s.scrollBarOpacity);
    }
    if (auto* list = dynamic_cast<ListView*>(&node)) {
        if (s.itemsMargin) list->setItemsMargin(*s.itemsMargin);
        if (s.gravity) list->setGravity(*s.gravity);
    }
}

/// Every property the node's own class knows, in an order where pictures and texts come before the size
/// (they set the size themselves) and the size before what depends on it.
void applyProperties(Node& node, const NodeSpec& s)
{
    // A property the file does not give is skipped, not reset, so whatever the class or a
    // registered factory set up stays in force.
    if (s.name) node.setName(*s.name);
    if (s.tag) node.setTag(*s.tag);
    if (s.z) node.setLocalZOrder(*s.z);
    auto* widget = dynamic_cast<Widget*>(&node);
    // The flag is the inverse of the property: stretch true means the widget does not ignore the
    // size given to it. It is set before pictures, text and size so that those calls already run
    // in the chosen mode.
    if (widget && s.stretch) widget->ignoreContentAdaptWithSize(!*s.stretch);
    applyPictures(node, s);
    applyText(node, s);
    if (s.size) node.setContentSize(*s.size);
    applyContainer(node, s);
    if (widget) {
        if (s.touchEnabled) widget->setTouchEnabled(*s.touchEnabled);
        if (s.swallowTouches) widget->setSwallowTouches(*s.swallowTouches);
        if (s.enabled) widget->setEnabled(*s.enabled);
    }
    if (s.anchor) node.setAnchorPoint(*s.anchor);
    if (s.position) node.setPosition(*s.position);
    if (s.scale) node.setScale(s.scale->x, s.scale->y);
    if (s.rotation) node.setRotation(*s.rotation);
    if (s.visible) node.setVisible(*s.visible);
    if (s.color) node.setColor(*s.color);
    if (s.opacity) node.setOpacity(*s.opacity);
    if (s.cascadeOpacity) node.setCascadeOpacityEnabled(*s.cascadeOpacity);
}

void addToParent(Node& parent, Node& child)
{
    auto* list = dynamic_cast<ListView*>(&parent);
    auto* item = dynamic_cast<Widget*>(&child);
    // A list takes widgets as items through its own call. A child that is not a widget is still
    // added, but as a plain child and not as an item.
    if (list != nullptr && item != nullptr) {
        list->pushBackCustomItem(item);
    } else {
        parent.addChild(&child);
    }
}

} // namespace

LayoutLoader::LayoutLoader() = default;
// Defined here because destroying percent_ releases nodes, and Node is only declared in the
// header.
LayoutLoader::~LayoutLoader() = default;

std::string LayoutLoader::pathFor(const std::string& baseName)
{
    // The name is not checked here; document() does that before it asks for the path.
    return std::string(kLayoutFolder) + baseName + std::string(kLayoutExtension);
}

void LayoutLoader::registerReader(const std::string& className, NodeFactory factory)
{
    // An earlier factory of the same name is replaced. An empty one may be stored, but
    // createNode() treats it as if no reader were registered.
    readers_[className] = std::move(factory);
}

void LayoutLoader::unregisterReader(const std::string& className) { readers_.erase(className); }

bool LayoutLoader::hasReader(const std::string& className) const { return readers_.contains(className); }

// Documents are shared, so a build in progress and existing timelines keep theirs. The percent
// entries are untouched and relayout() goes on working.
void LayoutLoader::clearCache() { files_.clear(); }

// ----- Files -----

std::shared_ptr<const LayoutDocument> LayoutLoader::document(const std::string& requested)
{
    const std::string baseName = withoutExtension(requested);
    // Names come from callers and from references inside layout files alike, and both pass this
    // test before a path is made from them.
    if (!isBaseName(baseName)) {
        log("LayoutLoader: \"%s\" is not a layout name (a base name such as \"MainScene\", without folders)",
            requested.c_str());
        return nullptr;
    }
    const std::string path = pathFor(baseName);
    const auto fullPath = files().fullPathForFilename(path);
    if (!fullPath) {
        log("LayoutLoader: %s: no such layout file in the search paths (for \"%s\")", path.c_str(), baseName.c_str());
        return nullptr;
    }

    std::error_code error;
    // Time and size are taken before the text is read. If the file changes in between, the kept
    // stamp is the older one and the next load reads the file again.
    const long long stamp = std::filesystem::last_write_time(*fullPath, error).time_since_epoch().count();
    const auto size = static_cast<unsigned long long>(std::filesystem::file_size(*fullPath, error));
    if (auto cached = files_.find(*fullPath); cached != files_.end()) {
        if (!error && cached->second.stamp == stamp && cached->second.size == size) return cached->second.document;
        // Dropped before reading anew, so that a changed file that no longer parses yields null
        // instead of its old document.
        files_.erase(cached);
    }

    // Binary mode hands the parser the bytes as they are, without line-end translation.
    std::ifstream in(*fullPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed without reaching its end, which is the
    // case caught here. An empty file passes and is left to parseLayout() to judge.
    if (!in && !in.eof()) {
        log("LayoutLoader: %s: the file could not be read", path.c_str());
        return nullptr;
    }
    LayoutParseResult result = parseLayout(text, path);
    // Warnings appear when a file is parsed, so loads served from the cache do not repeat them.
    for (const std::string& warning : result.warnings) log("LayoutLoader: %s: %s", path.c_str(), warning.c_str());
    if (!result.document) {
        log("LayoutLoader: %s: %s", path.c_str(), result.error.c_str());
        return nullptr;
    }
    // Failed parses never get here, so each further attempt reads the file and logs again. If the
    // size could not be had, the document is returned but not kept, as a later load would have
    // nothing to compare.
    if (!error) files_[*fullPath] = CachedFile{result.document, stamp, size};
    return result.document;
}

// ----- Trees -----

Node* LayoutLoader::load(const std::string& baseName)
{
    forgetUnusedNodes();
    watchFrames();
    // This shared pointer keeps the specs alive while they are walked, even if a reader clears the
    // cache meanwhile.
    const auto doc = document(baseName);
    if (!doc) return nullptr;
    // The name goes in without its extension, the form references are compared in, so a file that
    // refers back to itself is recognised.
    return buildRoot(*doc, withoutExtension(baseName));
}

Node* LayoutLoader::loadFromText(const std::string& text, const std::string& fileName)
{
    forgetUnusedNodes();
    watchFrames();
    LayoutParseResult result = parseLayout(text, fileName);
    for (const std::string& warning : result.warnings) log("LayoutLoader: %s: %s", fileName.c_str(), warning.c_str());
    if (!result.document) {
        log("LayoutLoader: %s: %s", fileName.c_str(), result.error.c_str());
        return nullptr;
    }
    return buildRoot(*result.document, "");
}

Node* LayoutLoader::buildRoot(const LayoutDocument& doc, const std::string& baseName)
{
    Build build;
    build.files.push_back({baseName, doc.fileName});
    // Held while building: a reader may drain the release pool.
    RefPtr<Node> root(buildNode(doc.root, nullptr, build));
    if (build.failed || !root) {
        // Each entry holds a reference to its node, so leaving them would keep parts of the
        // abandoned tree alive.
        for (const Node* node : build.remembered) percent_.erase(node);
        // A failed build has already logged its reason where it happened; only a root that was
        // left out still needs a line naming the file.
        if (!build.failed)
            log("LayoutLoader: %s: the root node was left out, so there is no tree", doc.fileName.c_str());
        return nullptr; // the partial tree goes with the release pool
    }
    return root.get();
}

Node* LayoutLoader::createNode(const NodeSpec& spec, Build& build)
{
    // With a custom class the factory alone decides what is made, and spec.kind is not consulted.
    if (spec.customClass.empty()) return createOfKind(spec.kind);
    auto reader = readers_.find(spec.customClass);
    if (reader == readers_.end() || !reader->second) {
        log("LayoutLoader: %s: %s: no reader is registered for \"%s\"; the node and its children are left out",
            build.fileName(), spec.where.c_str(), spec.customClass.c_str());
        return nullptr;
    }
    const NodeFactory factory = reader->second; // the factory may register readers itself
    Node* node = factory();
    if (node == nullptr) {
        log("LayoutLoader: %s: %s: the reader \"%s\" made no node; the node and its children are left out",
            build.fileName(), spec.where.c_str(), spec.customClass.c_str());
    }
    return node;
}

Node* LayoutLoader::buildNode(const NodeSpec& spec, Node* parent, Build& build)
{
    Node* node = createNode(spec, build);
    if (node == nullptr) return nullptr;
    RefPtr<Node> keep(node);
    // Properties come before the node is added, so a parent receives it with its name, z-order and
    // size in place.
    applyProperties(*node, spec);
    if (parent != nullptr) addToParent(*parent, *node);
    // Percent values need the parent, so they follow the adding, and they precede the children,
    // which measure against this node. In a parent 400 wide, a node with sizeX 0.5 becomes 200
    // wide and its child with 0.5 becomes 100.
    if (spec.percent.any()) {
        applyPercent(*node, spec.percent);
        // Recorded even for a root, which has no parent yet and so is not changed by
        // applyPercent(). Once it hangs under another node, a relayout() from above it finds the
        // entry.
        percent_[node] = PercentEntry{RefPtr<Node>(node), spec.percent};
        build.remembered.push_back(node);
    }
    if (!buildChildren(spec, node, build)) return nullptr;
    return node;
}

bool LayoutLoader::buildChildren(const NodeSpec& spec, Node* node, Build& build)
{
    // Only the children of the referenced root are used; the root's own properties are not applied
    // to this node. They are added first, followed by the children written in the spec itself.
    if (!spec.file.empty()) {
        const std::string referenced = withoutExtension(spec.file);
        // Looks through all open files, not just the last: when A refers to B and B to A, the
        // stack holds A and B, and A is found. Using one file twice side by side is fine, as the
        // first use has been popped by then.
        const bool cycle = std::any_of(build.files.begin(), build.files.end(),
                                       [&](const Build::File& file) { return file.baseName == referenced; });
        if (cycle) {
            log("LayoutLoader: %s: %s: refers to \"%s\", which is already being built (files refer to each other)",
                build.fileName(), spec.where.c_str(), referenced.c_str());
            build.failed = true;
            return false;
        }
        const auto doc = document(referenced);
        if (!doc) {
            log("LayoutLoader: %s: %s: the layout \"%s\" it refers to did not load", build.fileName(),
                spec.where.c_str(), referenced.c_str());
            build.failed = true;
            return false;
        }
        build.files.push_back({referenced, doc->fileName});
        for (const NodeSpec& child : doc->root.children) {
            // The result is not needed: a child that was left out has been logged and its siblings
            // still get built. Only build.failed ends the loop.
            buildNode(child, node, build);
            if (build.failed) return false;
        }
        // Popped before the spec's own children, so that their log lines name the right file and
        // they may refer to the same layout again.
        build.files.pop_back();
    }
    for (const NodeSpec& child : spec.children) {
        buildNode(child, node, build);
        if (build.failed) return false;
    }
    return true;
}

Timeline* LayoutLoader::loadTimeline(const std::string& baseName)
{
    const auto doc = document(baseName);
    if (!doc) return nullptr;
    if (!doc->timeline) {
        log("LayoutLoader: %s has no timeline", doc->fileName.c_str());
        return nullptr;
    }
    // Each call makes a timeline with its own playing state, while the data is shared with the
    // cached document and outlives clearCache().
    return Timeline::create(doc->timeline);
}

// ----- Percent layout -----

void LayoutLoader::applyPercent(Node& node, const PercentLayout& layout)
{
    const Node* parent = node.getParent();
    // Without a parent there is no area to take a fraction of, so the node keeps its values.
    if (parent == nullptr) return;
    const Size area = parent->getContentSize();
    if (layout.sizeX || layout.sizeY) {
        Size size = node.getContentSize();
        // Each axis stands alone: in a parent of 800 by 600, sizeX 0.5 without sizeY gives a width
        // of 400 and leaves the height as it was.
        if (layout.sizeX) size.width = area.width * *layout.sizeX;
        if (layout.sizeY) size.height = area.height * *layout.sizeY;
        node.setContentSize(size);
    }
    if (layout.positionX || layout.positionY) {
        Vec2 position = node.getPosition();
        if (layout.positionX) position.x = area.width * *layout.positionX;
        if (layout.positionY) position.y = area.height * *layout.positionY;
        node.setPosition(position);
    }
}

void LayoutLoader::relayout(Node* root)
{
    // The root's own size and position are not touched, even if it has a percent entry; only nodes
    // below it are.
    if (root == nullptr) return;
    forgetUnusedNodes();
    // Parents first, so that each child measures against its parent's new size.
    std::vector<Node*> pending(root->getChildren().begin(), root->getChildren().end());
    // The vector is worked from its back, so children go in reversed to be visited in their order.
    // For children A and B, A is popped first and everything under A is handled before B.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // Nodes without an entry are walked through all the same, because nodes further down may
        // have one.
        if (auto entry = percent_.find(node); entry != percent_.end()) applyPercent(*node, entry->second.layout);
        const auto& children = node->getChildren();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// One sweep may not catch everything: a child checked while its parent still held it is only
// dropped by a later sweep, after the parent is gone.
void LayoutLoader::forgetUnusedNodes()
{
    // An entry holding the only reference left is of a node nobody else has any more.
    std::erase_if(percent_, [](const auto& entry) { return entry.second.node->getReferenceCount() <= 1; });
}

void LayoutLoader::watchFrames()
{
    // Only the engine's own loader lives as long as the director that would call it back.
    if (watchingFrames_ || !Engine::exists() || &Engine::current().layouts() != this) return;
    // Set before the hook is added, so that repeated loads do not add a second one.
    watchingFrames_ = true;
    // The hook captures this loader, which therefore must outlive the director's calls. Loaders
    // without it drop unused entries only at the next load or relayout().
    Engine::current().director().addEndOfFrameHook([this] { forgetUnusedNodes(); });
}

} // namespace anvil
