// The layout readers of the scene's custom nodes, registered together.
#include "game/scene/SceneReaders.h"

#include "game/scene/CarReader.h"
#include "game/scene/ZibbetFeverReader.h"

void registerSceneReaders(anvil::LayoutLoader& loader)
{
    CarReader::registerWith(loader);
    ZibbetFeverReader::registerWith(loader);
}
