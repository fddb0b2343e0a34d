// Puts the desktop's drawing backend into an engine: the software renderer and the DejaVu text metrics.
#pragma once

#include <string>

namespace anvil {
class Engine;
}

namespace host {

class SoftwareRenderer;

/// The folder under the data folder that stands for the device's storage ("/sdcard/").
inline constexpr const char* kDeviceStorageFolder = "sdcard";

/// Installs the software renderer and the text metrics of the same font into engine, with the device
/// storage mapped to dataDir/sdcard/ (made here when it can be). Returns the renderer, which the engine
/// owns, or null with a one-line reason (the engine keeps its defaults then).
SoftwareRenderer* installDrawingBackend(anvil::Engine& engine, const std::string& dataDir, std::string& error);

} // namespace host
