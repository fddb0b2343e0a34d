// The one-instance layout reader that the scene's custom nodes share: instance, purge and registration.
#pragma once

#include <memory>

#include "engine/loader/LayoutLoader.h"

/// Base of a layout reader with one instance for the process: Reader names its class in kClassName, makes
/// its node in createNode() and befriends this base so that only it constructs the reader.
template <class Reader>
class SingleNodeReader {
public:
    /// The single reader, created on first call.
    [[nodiscard]] static Reader* getInstance()
    {
        auto& instance = instanceSlot();
        if (!instance) instance.reset(new Reader());
        return instance.get();
    }
    /// Deletes the single reader; the next getInstance makes a new one.
    static void purge() { instanceSlot().reset(); }
    /// Registers the reader with the loader under its class name.
    static void registerWith(anvil::LayoutLoader& loader)
    {
        loader.registerReader(Reader::kClassName, [] { return getInstance()->createNode(); });
    }

private:
    static std::unique_ptr<Reader>& instanceSlot()
    {
        static std::unique_ptr<Reader> instance;
        return instance;
    }
};
