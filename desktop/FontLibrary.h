// The DejaVu faces that stand in for the game's fonts, opened once per pixel size and shared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace host {

/// The DejaVu Sans cuts that draw text: the wide ones and the condensed ones of the game's narrower fonts.
enum class FontFace { Regular, Bold, Condensed, CondensedBold };

/// Opens the DejaVu Sans faces at the pixel sizes asked for and keeps them open; the window, captures and
/// text measuring share one library, so the same font measures and draws every text.
class FontLibrary {
public:
    /// Where the faces are looked for (Debian's fonts-dejavu-core and fonts-dejavu-extra).
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
    /// Sizes are clamped to this range of pixels.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;
    static constexpr int kMaxOutline = 16;

    /// The library, or null with a one-line reason when the font engine or a face cannot be opened.
    static std::shared_ptr<FontLibrary> open(std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The face that draws a font the game names: the game's own fonts by file name, any other bold when
    /// its name says so and regular otherwise.
    [[nodiscard]] static FontFace faceFor(const std::string& gameFont);
    /// The face at that pixel size (clamped), opened on first use; with outline pixels above 0 it renders
    /// the glyphs' outline of that width instead. Null only if the file went away.
    [[nodiscard]] TTF_Font* font(FontFace face, int pixelSize, int outline = 0);

private:
    FontLibrary() = default;

    std::map<std::tuple<FontFace, int, int>, TTF_Font*> open_;
};

} // namespace host
