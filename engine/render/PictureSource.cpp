// Resolving picture files and sprite frames to their sizes.
#include "engine/render/PictureSource.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace anvil {

// Looks a path up in the texture cache, or a name in the sprite-frame cache, and copies the size
// so that later reads need no lookup. Each setter clears first, so a failed lookup leaves the name
// with size 0 and isFound() false. A frame added to the cache afterwards shows only once the
// setter runs again.
void PictureSource::setFile(std::string_view path)
{
    clear();
    if (path.empty()) return;
    name_ = path;
    const TextureCache::Picture& picture = textures().getPicture(path); // logs a missing path itself
    size_ = picture.size;
    // A placeholder counts as found too; only a picture with neither file nor placeholder does
    // not.
    found_ = picture.source != TextureCache::Source::Missing;
}

void PictureSource::setFrame(std::string_view name, const char* who)
{
    clear();
    if (name.empty()) return;
    frame_ = true;
    name_ = name;
    SpriteFrameCache& cache = spriteFrames();
    if (const SpriteFrame* frame = cache.getSpriteFrameByName(name)) {
        size_ = frame->getOriginalSize();
        found_ = true;
        return;
    }
    if (cache.noteMissingFrame(name))
        log("%s: no sprite frame \"%s\" in the loaded sheets; it shows with size 0", who, name_.c_str());
}

void PictureSource::setFrame(const SpriteFrame& frame)
{
    clear();
    frame_ = true;
    name_ = frame.getName();
    size_ = frame.getOriginalSize();
    found_ = true;
}

void PictureSource::clear()
{
    name_.clear();
    size_ = Size();
    frame_ = false;
    found_ = false;
}

} // namespace anvil
