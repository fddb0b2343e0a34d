// How a picture without art looks: a colour taken from its name and the short name written on it.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace host {

/// A mid-bright colour from a hash of the name: the same name always gets the same colour, and white
/// writing stays legible on it.
[[nodiscard]] anvil::Color3B placeholderColor(std::string_view name);
/// The file name without its folders and extension ("Assets/UI/bgSiang.png" is "bgSiang").
[[nodiscard]] std::string shortName(std::string_view path);

} // namespace host
