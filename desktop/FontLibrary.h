// The DejaVu faces that stand in for the game's fonts, opened once per pixel size and shared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace host {

enum class FontFace { Regular, Bold };

/// Opens the DejaVu Sans faces at the pixel sizes asked for and keeps them open; the window, captures and
/// text measuring share one library, so the same font measures and draws every text.
class FontLibrary {
public:
    /// Where the faces are looked for (Debian's fonts-dejavu-core).
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Sizes are clamped to this range of pixels.
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    /// The library, or null with a one-line reason when the font engine or a face cannot be opened.
    static std::shared_ptr<FontLibrary> open(std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The face that draws a font the game names: bold when its file name says so, regular otherwise.
    [[nodiscard]] static FontFace faceFor(const std::string& gameFont);
    /// The face at that pixel size (clamped), opened on first use; null only if the file went away.
    [[nodiscard]] TTF_Font* font(FontFace face, int pixelSize);

private:
    FontLibrary() = default;

    std::map<std::pair<FontFace, int>, TTF_Font*> open_;
};

} // namespace host
