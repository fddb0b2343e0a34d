// The cart's layout reader: one instance, registered with the layout loader under "CarReader".
#include "game/scene/CarReader.h"

#include "game/scene/Car.h"

anvil::Node* CarReader::createNode() const { return Car::create(); }
