// Reading one JSON document with every exception of the JSON library turned into a fault line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace anvil {

/// Checks a parsed document and fills what it reads; returns false with fault set when it does not fit.
using JsonDocumentReader = std::function<bool(const nlohmann::json& document, std::string& fault)>;

/// Parses text as one JSON document and hands it to read. This is the one place where our readers meet
/// the JSON library's exceptions: text that is no JSON document (bad syntax, a number out of range such as
/// 1e400) ends with fault "not valid JSON: " and the parser's words, and anything the library throws while
/// read looks at the document ends with the library's words. Either way it returns false.
[[nodiscard]] bool readJsonDocument(std::string_view text, std::string& fault, const JsonDocumentReader& read);

} // namespace anvil
