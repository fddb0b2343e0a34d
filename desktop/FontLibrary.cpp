// Opening the DejaVu faces per pixel size.
#include "desktop/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace host {
namespace {

const char* pathOf(FontFace face) { return face == FontFace::Bold ? FontLibrary::kBoldPath : FontLibrary::kRegularPath; }

} // namespace

std::shared_ptr<FontLibrary> FontLibrary::open(std::string& error)
{
    for (const char* path : {kRegularPath, kBoldPath}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = std::string("the font '") + path + "' is missing (install fonts-dejavu-core)";
            return nullptr;
        }
    }
    if (TTF_Init() != 0) {
        error = std::string("the font engine did not start: ") + TTF_GetError();
        return nullptr;
    }
    std::shared_ptr<FontLibrary> library(new FontLibrary());
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        if (library->font(face, 16) == nullptr) {
            error = std::string("the font '") + pathOf(face) + "' cannot be read: " + TTF_GetError();
            return nullptr;
        }
    }
    return library;
}

FontLibrary::~FontLibrary()
{
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

FontFace FontLibrary::faceFor(const std::string& gameFont)
{
    // Asked for every text line drawn or measured, so it compares in place instead of lowering a copy.
    constexpr std::string_view kBold = "bold";
    const auto sameLetter = [](char name, char bold) { return std::tolower(static_cast<unsigned char>(name)) == bold; };
    const bool bold = std::search(gameFont.begin(), gameFont.end(), kBold.begin(), kBold.end(), sameLetter) != gameFont.end();
    return bold ? FontFace::Bold : FontFace::Regular;
}

TTF_Font* FontLibrary::font(FontFace face, int pixelSize)
{
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_pair(face, pixelSize);
    if (const auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(pathOf(face), pixelSize);
    if (font == nullptr) return nullptr;
    TTF_SetFontKerning(font, 1);
    open_.emplace(key, font);
    return font;
}

} // namespace host
