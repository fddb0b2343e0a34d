// The fever banner's layout reader: one instance, registered with the layout loader under "ZibbetFeverReader".
#include "game/scene/ZibbetFeverReader.h"

#include "game/scene/ZibbetFever.h"

anvil::Node* ZibbetFeverReader::createNode() const { return ZibbetFever::create(); }
