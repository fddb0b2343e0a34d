// Reads a PNG picture's pixel size from its header, without decoding the picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace anvil {

/// The width and height stored in a PNG's IHDR chunk; nullopt when the bytes are not a PNG header.
[[nodiscard]] std::optional<Size> pngSizeFromHeader(std::string_view bytes);
/// Reads the header of the file at fullPath; nullopt when it cannot be read or is not a PNG.
[[nodiscard]] std::optional<Size> readPngSize(const std::string& fullPath);

} // namespace anvil
