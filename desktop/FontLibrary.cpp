// Opening the DejaVu faces per pixel size, and which face draws which of the game's fonts.
#include "desktop/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace host {
namespace {

struct FaceFile {
    FontFace face;
    const char* file;
    const char* package;
};

constexpr FaceFile kFaceFiles[] = {
    {FontFace::Regular, "DejaVuSans.ttf", "fonts-dejavu-core"},
    {FontFace::Bold, "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {FontFace::Condensed, "DejaVuSansCondensed.ttf", "fonts-dejavu-extra"},
    {FontFace::CondensedBold, "DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"},
};

/// The game's own fonts, by file name. Both set narrower than DejaVu Sans, so they take its condensed
/// cut; Ad Lib is a heavy display face and takes the bold one.
struct GameFont {
    std::string_view file;
    FontFace face;
};
constexpr GameFont kGameFonts[] = {
    {"ComicNeue-Bold.ttf", FontFace::CondensedBold},
    {"ADLIB.TTF", FontFace::CondensedBold},
};

std::string pathOf(FontFace face)
{
    for (const FaceFile& file : kFaceFiles)
        if (file.face == face) return std::string(FontLibrary::kFontFolder) + file.file;
    return {};
}

} // namespace

std::shared_ptr<FontLibrary> FontLibrary::open(std::string& error)
{
    for (const FaceFile& file : kFaceFiles) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(pathOf(file.face), ec)) {
            error = "the font '" + pathOf(file.face) + "' is missing (install " + file.package + ")";
            return nullptr;
        }
    }
    if (TTF_Init() != 0) {
        error = std::string("the font engine did not start: ") + TTF_GetError();
        return nullptr;
    }
    std::shared_ptr<FontLibrary> library(new FontLibrary());
    for (const FaceFile& file : kFaceFiles) {
        if (library->font(file.face, 16) == nullptr) {
            error = "the font '" + pathOf(file.face) + "' cannot be read: " + TTF_GetError();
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
    // Asked for every text line drawn or measured, so it compares in place instead of making copies.
    const std::string_view name(gameFont);
    const std::size_t slash = name.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    for (const GameFont& font : kGameFonts)
        if (font.file == file) return font.face;
    constexpr std::string_view kBold = "bold";
    const auto sameLetter = [](char letter, char bold) { return std::tolower(static_cast<unsigned char>(letter)) == bold; };
    const bool bold = std::search(name.begin(), name.end(), kBold.begin(), kBold.end(), sameLetter) != name.end();
    return bold ? FontFace::Bold : FontFace::Regular;
}

TTF_Font* FontLibrary::font(FontFace face, int pixelSize, int outline)
{
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    const auto key = std::make_tuple(face, pixelSize, outline);
    if (const auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(pathOf(face).c_str(), pixelSize);
    if (font == nullptr) return nullptr;
    TTF_SetFontKerning(font, 1);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open_.emplace(key, font);
    return font;
}

} // namespace host
