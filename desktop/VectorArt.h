// Our own art: SVG sources under res/art/, rendered once per picture and size with librsvg.
#pragma once

#include <string>
#include <string_view>

#include "desktop/Surface.h"

namespace host {

/// The folder under the resource search paths that holds the art sources.
inline constexpr std::string_view kArtFolder = "art/";

/// The name of the art source that draws a picture or sheet frame: "art/" and the name with its extension
/// swapped for ".svg" ("Assets/UI/check.png" is drawn by "art/Assets/UI/check.svg").
[[nodiscard]] std::string artSourceName(std::string_view picture);

/// Renders the SVG file at path into a new ARGB8888 surface of width by height pixels (straight alpha),
/// its view box stretched over the whole surface. Null, with a log line, when the file cannot be read or
/// drawn.
[[nodiscard]] SurfacePtr renderSvg(const std::string& path, int width, int height);

} // namespace host
