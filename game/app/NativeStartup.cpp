// The native start-up hook.
#include "game/app/NativeStartup.h"

#include "engine/base/Log.h"
#include "game/app/GameApp.h"

// Logs the start-up call, then gives the caller sole ownership of a new application object.
std::unique_ptr<anvil::Application> klonkwerkNativeInit()
{
    anvil::logTagged(anvil::LogPriority::Debug, "main", "klonkwerkNativeInit");
    return std::make_unique<GameApp>();
}
