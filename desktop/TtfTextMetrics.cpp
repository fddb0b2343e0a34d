// Text measuring through SDL_ttf at the reference size.
#include "desktop/TtfTextMetrics.h"

#include "desktop/FontLibrary.h"

namespace host {
namespace {

// Texts that change every second (counters) would grow the cache without end.
constexpr std::size_t kMaxCachedWidths = 8192;

float scaled(int referenceValue, float size)
{
    return static_cast<float>(referenceValue) * size / static_cast<float>(TtfTextMetrics::kReferencePixels);
}

} // namespace

TtfTextMetrics::TtfTextMetrics(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

float TtfTextMetrics::lineWidth(std::string_view text, const std::string& font, float size) const
{
    if (text.empty() || size <= 0.0f) return 0.0f;
    const FontFace face = FontLibrary::faceFor(font);
    key_.assign(1, static_cast<char>('0' + static_cast<int>(face)));
    key_.append(text);
    auto it = widths_.find(key_);
    if (it == widths_.end()) {
        int width = 0;
        TTF_Font* ttf = fonts_->font(face, kReferencePixels);
        if (ttf == nullptr || TTF_SizeUTF8(ttf, key_.c_str() + 1, &width, nullptr) != 0) {
            // Text the font engine rejects (bad UTF-8) still takes room: half an em per byte.
            width = static_cast<int>(text.size()) * kReferencePixels / 2;
        }
        if (widths_.size() >= kMaxCachedWidths) widths_.clear();
        it = widths_.emplace(key_, width).first;
    }
    return scaled(it->second, size);
}

float TtfTextMetrics::lineHeight(const std::string& font, float size) const
{
    TTF_Font* ttf = fonts_->font(FontLibrary::faceFor(font), kReferencePixels);
    return ttf == nullptr ? size * 1.2f : scaled(TTF_FontLineSkip(ttf), size);
}

float TtfTextMetrics::glyphHeight(const std::string& font, float size) const
{
    TTF_Font* ttf = fonts_->font(FontLibrary::faceFor(font), kReferencePixels);
    return ttf == nullptr ? size : scaled(TTF_FontHeight(ttf), size);
}

} // namespace host
