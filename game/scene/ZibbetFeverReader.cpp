// The fever banner's layout reader: one instance, registered with the layout loader under "ZibbetFeverReader".
#include "game/scene/ZibbetFeverReader.h"

#include <memory>

#include "engine/loader/LayoutLoader.h"
#include "game/scene/ZibbetFever.h"

namespace {
std::unique_ptr<ZibbetFeverReader>& instanceSlot()
{
    static std::unique_ptr<ZibbetFeverReader> instance;
    return instance;
}
} // namespace

ZibbetFeverReader* ZibbetFeverReader::getInstance()
{
    auto& instance = instanceSlot();
    if (!instance) instance.reset(new ZibbetFeverReader());
    return instance.get();
}

void ZibbetFeverReader::purge() { instanceSlot().reset(); }

void ZibbetFeverReader::registerWith(anvil::LayoutLoader& loader)
{
    loader.registerReader(kClassName, [] { return getInstance()->createNode(); });
}

anvil::Node* ZibbetFeverReader::createNode() const { return ZibbetFever::create(); }
