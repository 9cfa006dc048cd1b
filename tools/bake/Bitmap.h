#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Corvel::Bake {

/// A picture in memory: rows from the bottom as a texture has them, colours not multiplied by alpha.
class Bitmap {
public:
    struct Pixel {
        uint8_t R = 0;
        uint8_t G = 0;
        uint8_t B = 0;
        uint8_t A = 0;
    };

    Bitmap(int width, int height);

    /// Reads what Save wrote; nothing when the file is missing or cut short.
    static std::optional<Bitmap> Load(const std::filesystem::path& file);
    /// Writes the width and the height as 32-bit integers, then the pixels.
    void Save(const std::filesystem::path& file) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    Pixel& At(int x, int y) { return _pixels[static_cast<size_t>(y) * _width + x]; }
    const Pixel& At(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }

    /// Gives clear pixels the colour of their nearest visible one, so that filtering draws no dark fringe.
    void BleedColors();
    /// Copies `source` to (x, y) and repeats its edge `margin` pixels outwards.
    void Paste(const Bitmap& source, int x, int y, int margin);

private:
    int _width;
    int _height;
    std::vector<Pixel> _pixels;
};

} // namespace Corvel::Bake
