// Reading the text cells of the item file: whole numbers, decimals and texts, with NULL cells allowed.
#pragma once

#include <string>

namespace cell {

/// The number a cell starts with, without its fraction: "27.5" reads 27 and "1.5e+19" reads 1.5e19.
/// NULL, empty and non-numeric cells read 0; hexadecimal, "inf" and "nan" are not numbers here.
[[nodiscard]] double wholeNumber(const char* text);
/// wholeNumber held to the int range.
[[nodiscard]] int integer(const char* text);
/// The decimal number a cell starts with, held to the float range; non-numbers read 0.
[[nodiscard]] float decimal(const char* text);
/// The cell's text; a NULL cell reads empty.
[[nodiscard]] std::string text(const char* text);

} // namespace cell
