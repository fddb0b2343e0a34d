// The cart's layout reader: one instance, registered with the layout loader under "CarReader".
#include "game/scene/CarReader.h"

#include <memory>

#include "engine/loader/LayoutLoader.h"
#include "game/scene/Car.h"

namespace {
std::unique_ptr<CarReader>& instanceSlot()
{
    static std::unique_ptr<CarReader> instance;
    return instance;
}
} // namespace

CarReader* CarReader::getInstance()
{
    auto& instance = instanceSlot();
    if (!instance) instance.reset(new CarReader());
    return instance.get();
}

void CarReader::purge() { instanceSlot().reset(); }

void CarReader::registerWith(anvil::LayoutLoader& loader)
{
    loader.registerReader(kClassName, [] { return getInstance()->createNode(); });
}

anvil::Node* CarReader::createNode() const { return Car::create(); }
