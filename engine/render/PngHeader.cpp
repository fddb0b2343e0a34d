// PNG header parsing: signature, then the IHDR chunk with the big-endian width and height.
#include "engine/render/PngHeader.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace anvil {
namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::size_t kHeaderBytes = 24; // signature 8, chunk length 4, "IHDR" 4, width 4, height 4

std::uint32_t readBigEndian(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

std::optional<Size> pngSizeFromHeader(std::string_view bytes)
{
    if (bytes.size() < kHeaderBytes) return std::nullopt;
    if (bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
    if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t width = readBigEndian(bytes, 16);
    const std::uint32_t height = readBigEndian(bytes, 20);
    // The format allows up to 2^31 - 1; anything larger is a damaged header.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

std::optional<Size> readPngSize(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<char, kHeaderBytes> header{};
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    if (in.gcount() != static_cast<std::streamsize>(header.size())) return std::nullopt;
    return pngSizeFromHeader(std::string_view(header.data(), header.size()));
}

} // namespace anvil
