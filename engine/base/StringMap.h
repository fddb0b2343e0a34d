// Hash maps keyed by text that are looked up by any text (a view, a literal) without building a string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace anvil {

/// Hashes std::string, string views and C strings alike, so lookups need no std::string of the key.
struct StringHash {
    using is_transparent = void;
    [[nodiscard]] std::size_t operator()(std::string_view text) const noexcept
    {
        return std::hash<std::string_view>{}(text);
    }
};

/// An unordered map from std::string whose find, contains and count take a std::string_view.
template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

} // namespace anvil
