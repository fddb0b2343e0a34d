// The guarded JSON read shared by the layout, sheet and picture-list readers.
#include "engine/base/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace anvil {
namespace {

/// The library's words for the fault, without its "[json.exception.kind.N] " prefix.
std::string libraryWords(const nlohmann::json::exception& error)
{
    std::string text = error.what();
    if (const auto pos = text.find("] "); text.starts_with("[json.exception") && pos != std::string::npos)
        text.erase(0, pos + 2);
    return text;
}

} // namespace

bool readJsonDocument(std::string_view text, std::string& fault, const JsonDocumentReader& read)
{
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        fault = "not valid JSON: " + libraryWords(error);
        return false;
    }
    try {
        return read(document, fault);
    } catch (const nlohmann::json::exception& error) {
        fault = libraryWords(error);
        return false;
    }
}

} // namespace anvil
