// The game's table of display texts: 158 numbered slots, slot 0 the language code.
#pragma once

#include <array>
#include <cstddef>
#include <string>

/// The display texts by slot number; built once per main scene and lent by pointer to its readers.
class StringLang {
public:
    static constexpr std::size_t kSlotCount = 158;

    /// Every slot starts empty.
    StringLang() = default;

    /// Stores the code in slot 0 and the fixed English texts in the other slots; the code selects nothing.
    void init(std::string code);

    /// The text of a slot; a number outside the table reads as an empty text.
    [[nodiscard]] const std::string& getText(std::size_t slot) const;
    [[nodiscard]] const std::string& operator[](std::size_t slot) const { return getText(slot); }
    /// Slot 0: the language code handed to init.
    [[nodiscard]] const std::string& getLangCode() const { return slots_[0]; }

    [[nodiscard]] std::string translate(const std::string& text) const;
    [[nodiscard]] std::string translateWord(const std::string& word) const;
    [[nodiscard]] std::string translateItemName(const std::string& name) const;

    /// The display name of the language code: "Indonesia" for "indo", otherwise "English".
    [[nodiscard]] std::string getCurrentLangName() const;

private:
    std::array<std::string, kSlotCount> slots_;
};

/// Meant to replace every occurrence of one text by another; it leaves the text unchanged.
void replaceAll(std::string& text, const std::string& from, const std::string& to);
