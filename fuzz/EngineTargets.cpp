// Fuzz entries of the engine's readers: layouts, sprite sheets, the picture-size list and stored values.
#include <string>

#include "engine/Engine.h"
#include "engine/base/Ref.h"
#include "engine/loader/LayoutDocument.h"
#include "engine/loader/LayoutLoader.h"
#include "engine/node/Node.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/StoredValue.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

/// Plays each animation of the layout's timeline on the tree to its end, as a scene would frame by frame.
void playTimeline(const std::string& text, anvil::Node& root)
{
    // The loader returns only the node tree, so the text is parsed again here to reach the
    // timeline data; a layout without a timeline has nothing to play.
    const anvil::LayoutParseResult parsed = anvil::parseLayout(text, "fuzz.json");
    if (!parsed.document || !parsed.document->timeline) return;
    anvil::RefPtr<anvil::Timeline> timeline(anvil::Timeline::create(parsed.document->timeline));
    if (!timeline) return;
    timeline->startWithTarget(&root);
    int played = 0;
    for (const auto& [name, range] : parsed.document->timeline->animations) {
        // The count rises before the test, so the ninth animation ends the loop and at most eight
        // are played, however many the input names.
        if (++played > 8) break;
        // The second argument alternates: false for the first animation, true for the second, and
        // so on, so both settings are exercised.
        timeline->play(name, played % 2 == 0);
        for (int frame = 0; frame < 4; ++frame) timeline->step(0.4f);
    }
    timeline->stop();
}

} // namespace

void readLayout(std::string_view bytes)
{
    anvil::Engine& game = engine();
    const std::string text(bytes);
    {
        // The inner block drops root's reference before the pool is drained below; drained inside
        // the block, the tree would still be held.
        anvil::RefPtr<anvil::Node> root(game.layouts().loadFromText(text, "fuzz.json"));
        if (root) {
            root->setContentSize(anvil::Size(640.0f, 1136.0f));
            game.layouts().relayout(root.get());
            playTimeline(text, *root);
        }
    }
    anvil::ReleasePool::instance().drain();
}

void readSpriteSheet(std::string_view bytes)
{
    anvil::SpriteFrameCache& frames = engine().frames();
    // The name passed here is the key asked for on the next line, so both must stay the same.
    const bool loaded = frames.addSpriteFramesWithText(std::string(bytes), "fuzz.plist");
    if (loaded != frames.isSheetLoaded("fuzz.plist")) broken("a sheet's result and its loaded state differ");
    // A count of zero is a fair test only because each run ends by removing its frames; leftovers
    // from an earlier input would stop the program here.
    if (!loaded && frames.frameCount() != 0) broken("a malformed sheet added frames");
    frames.removeSpriteFrames();
    anvil::ReleasePool::instance().drain();
}

void readPictureList(std::string_view bytes)
{
    anvil::TextureCache& pictures = engine().textures();
    // Clearing before and after keeps the entries of one list from affecting how the next is read.
    pictures.removeAllPictures();
    (void)pictures.addPlaceholdersWithText(std::string(bytes), "pictures.json");
    pictures.removeAllPictures();
}

void readStoredValue(std::string_view bytes)
{
    // For "T\n42" the newline is at 1, giving the type name "T" and the text "42". Without a
    // newline the whole input is the type name and the text is empty.
    const std::size_t newline = bytes.find('\n');
    const std::string_view typeName = bytes.substr(0, newline);
    const std::string_view text = newline == std::string_view::npos ? std::string_view() : bytes.substr(newline + 1);

    const anvil::StoredValue value = anvil::StoredValue::decode(typeName, text);
    (void)value.asBool();
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asString();
    // What the store writes back must read back as the same value.
    anvil::StoredValue::NumberText room;
    // A second buffer is needed because written may view characters in room, which encoding again
    // into the same buffer would overwrite before the comparison.
    anvil::StoredValue::NumberText roomAgain;
    const std::string_view written = value.encode(room);
    const anvil::StoredValue again = anvil::StoredValue::decode(value.typeName(), written);
    if (again.type() != value.type() || again.encode(roomAgain) != written)
        broken("a stored value does not read back as written");
}

} // namespace fuzz
