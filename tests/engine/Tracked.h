// A node of any kind that notes its deletion, for tests of when a node is let go.
#pragma once

namespace anvil::testing {

/// Base with one more field: the flag set true when the node is deleted.
template <class Base>
struct Tracked : Base {
    bool* gone = nullptr;
    ~Tracked() override
    {
        if (gone != nullptr) *gone = true;
    }
};

} // namespace anvil::testing
