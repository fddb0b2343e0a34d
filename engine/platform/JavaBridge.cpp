// The desktop's stand-in for the Java bridge: records each call.
#include "engine/platform/JavaBridge.h"

namespace anvil {

bool JavaBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature)
{
    calls_.push_back({className, method, signature});
    return true;
}

} // namespace anvil
