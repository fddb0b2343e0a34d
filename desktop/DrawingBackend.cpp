// Installing the software renderer and the DejaVu metrics.
#include "desktop/DrawingBackend.h"

#include <filesystem>
#include <memory>

#include "desktop/DeviceStorage.h"
#include "desktop/FontLibrary.h"
#include "desktop/SoftwareRenderer.h"
#include "desktop/TtfTextMetrics.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"

namespace host {

SoftwareRenderer* installDrawingBackend(anvil::Engine& engine, const std::string& dataDir, std::string& error)
{
    std::shared_ptr<FontLibrary> fonts = FontLibrary::open(error);
    if (!fonts) return nullptr;
    auto renderer = std::make_unique<SoftwareRenderer>(fonts);
    if (!dataDir.empty()) {
        const std::filesystem::path storage = std::filesystem::path(dataDir) / kDeviceStorageFolder;
        std::error_code ec;
        std::filesystem::create_directories(storage, ec);
        // A folder that cannot be made is not fatal: captures into it fail and say so.
        if (ec) anvil::log("host: cannot make the storage folder '%s': %s", storage.c_str(), ec.message().c_str());
        renderer->setDeviceStorage(DeviceStorage(storage.string()));
    }
    SoftwareRenderer* installed = renderer.get();
    engine.setTextMetrics(std::make_unique<TtfTextMetrics>(fonts));
    engine.setRenderer(std::move(renderer));
    return installed;
}

} // namespace host
