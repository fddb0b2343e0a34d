// Listener factories.
#include "engine/input/EventListener.h"

namespace anvil {

// Creates listeners whose handlers start empty; the dispatcher skips any handler left unset.
TouchListener* TouchListener::create() { return anvil::create<TouchListener>(); }
KeyboardListener* KeyboardListener::create() { return anvil::create<KeyboardListener>(); }

} // namespace anvil
