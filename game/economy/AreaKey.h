// The store key of one area's value: the key text, "_" and the area's id, as "current_gold_3".
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

/// A per-area store key, built in place: the keys the game saves every second cost no allocation.
class AreaKey {
public:
    AreaKey(std::string_view key, int areaId)
    {
        std::array<char, 12> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), areaId).ptr;
        const std::string_view id(digits.data(), static_cast<std::size_t>(end - digits.data()));
        size_ = key.size() + 1 + id.size();
        if (size_ > room_.size()) {
            long_.append(key).append(1, '_').append(id); // a key longer than any the game has
            return;
        }
        char* out = std::copy(key.begin(), key.end(), room_.data());
        *out++ = '_';
        std::copy(id.begin(), id.end(), out);
    }

    [[nodiscard]] std::string_view view() const { return long_.empty() ? std::string_view(room_.data(), size_) : long_; }
    operator std::string_view() const { return view(); }
    [[nodiscard]] std::string str() const { return std::string(view()); }

private:
    std::array<char, 48> room_{};
    std::size_t size_ = 0;
    std::string long_;
};
