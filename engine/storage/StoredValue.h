// One value of the key-value store in the type it was written as, its conversions and its text on disk.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace anvil {

/// A stored value: keeps the type it was set with; reading it as another type converts.
/// Numbers convert as C++ does (a double read as int truncates, saturating at the int range, NaN reads 0);
/// text is parsed, and text that is not a number reads as the default.
class StoredValue {
public:
    enum class Type { Bool, Int, Float, Double, String };
    /// Room for the text of any bool or number, as encode() writes it.
    using NumberText = std::array<char, 32>;

    StoredValue() = default;
    static StoredValue ofBool(bool value) { return StoredValue(Holder(std::in_place_index<0>, value)); }
    static StoredValue ofInt(int value) { return StoredValue(Holder(std::in_place_index<1>, value)); }
    static StoredValue ofFloat(float value) { return StoredValue(Holder(std::in_place_index<2>, value)); }
    static StoredValue ofDouble(double value) { return StoredValue(Holder(std::in_place_index<3>, value)); }
    static StoredValue ofString(std::string value)
    {
        return StoredValue(Holder(std::in_place_index<4>, std::move(value)));
    }

    [[nodiscard]] Type type() const { return static_cast<Type>(value_.index()); }

    [[nodiscard]] bool asBool() const;
    [[nodiscard]] int asInt() const;
    [[nodiscard]] float asFloat() const;
    [[nodiscard]] double asDouble() const;
    [[nodiscard]] std::string asString() const;
    /// A float or double that is not finite, or text that reads as such a number ("nan", "-inf").
    [[nodiscard]] bool isNotFiniteNumber() const;

    /// The name of the type as the store file keeps it ("bool", "int", "float", "double", "string").
    [[nodiscard]] const char* typeName() const;
    /// The value as the store file keeps it: numbers in the shortest text that reads back bit for bit.
    /// A bool or number is written into room, text is the value's own: the view lasts while both do.
    [[nodiscard]] std::string_view encode(NumberText& room) const;
    /// Rebuilds a value from the file's type name and text. A row whose type is unknown, or whose text does
    /// not parse as its type, comes back as text, so it still reads as a string and numbers read the default.
    static StoredValue decode(std::string_view typeName, std::string_view text);

private:
    using Holder = std::variant<bool, int, float, double, std::string>;
    explicit StoredValue(Holder value) : value_(std::move(value)) {}

    Holder value_{std::in_place_index<1>, 0};
};

} // namespace anvil
