// The native start-up hook: the first call into the game when the platform loads it.
#pragma once

#include <memory>

#include "engine/app/Application.h"

/// Logs its own name at debug priority under the tag "main" and creates the application object.
std::unique_ptr<anvil::Application> klonkwerkNativeInit();
