// Calls into the phone app's Java activity; on the desktop every call is recorded and does nothing.
#pragma once

#include <string>
#include <vector>

namespace anvil {

/// One call that went to the bridge, as it was made.
struct JavaCall {
    std::string className;
    std::string method;
    std::string signature;
};

/// Calls static void methods of the app's Java activity. The desktop has no Java: there the bridge records
/// each call and answers true, as if the activity had the method, so callers take the path they take on the
/// phone; tests read calls() to see what was asked.
class JavaBridge {
public:
    /// Calls a static void method; returns false when there is no such method (nothing happens then).
    /// On the desktop: records the call and returns true.
    bool callStaticVoidMethod(const std::string& className, const std::string& method, const std::string& signature);
    [[nodiscard]] const std::vector<JavaCall>& calls() const { return calls_; }

private:
    std::vector<JavaCall> calls_;
};

} // namespace anvil
