/*
 * Holds pixels in one array, row after row, and moves them between files, neighbours and other
 * bitmaps. Save and Load share a layout of two sides followed by the raw pixels. New bitmaps start
 * fully clear, as each Pixel defaults to zeros.
 */
#include "Bitmap.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace Corvel::Bake {

namespace {

using Header = std::array<int32_t, 2>;

// Checked before anything is allocated, so a damaged header can ask for 8192 × 8192 pixels at
// most, which is 256 MiB.
constexpr int MaxSide = 8192;

} // namespace

Bitmap::Bitmap(int width, int height) : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height) {}

std::optional<Bitmap> Bitmap::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Zeroed so that a file that cannot be opened leaves sides of 0, which the check below
    // rejects.
    Header header{};
    in.read(reinterpret_cast<char*>(header.data()), sizeof header);
    if (!std::ranges::all_of(header, [](int32_t side) { return side > 0 && side <= MaxSide; })) {
        return std::nullopt;
    }
    Bitmap bitmap(header[0], header[1]);
    in.read(reinterpret_cast<char*>(bitmap._pixels.data()), std::ssize(bitmap._pixels) * sizeof(Pixel));
    return in ? std::optional(std::move(bitmap)) : std::nullopt;
}

void Bitmap::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    const Header header{_width, _height};
    out.write(reinterpret_cast<const char*>(header.data()), sizeof header);
    out.write(reinterpret_cast<const char*>(_pixels.data()), std::ssize(_pixels) * sizeof(Pixel));
    // Buffered data may fail only when it is flushed, and the destructor would not report that.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Spreads from all visible pixels at once, ring by ring, so a clear pixel is reached first from a
// nearest one, counted in horizontal and vertical steps. A picture without visible pixels stays as
// it is.
void Bitmap::BleedColors() {
    std::vector<std::pair<int, int>> queue;
    std::vector<bool> colored(_pixels.size());
    for (int index = 0; index < std::ssize(_pixels); ++index) {
        if (_pixels[index].A > 0) {
            colored[index] = true;
            queue.emplace_back(index % _width, index / _width);
        }
    }
    for (size_t next = 0; next < queue.size(); ++next) {
        // Copied, not referenced, because emplace_back below may move the queue's memory.
        const auto [fromX, fromY] = queue[next];
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int x = fromX + dx;
            const int y = fromY + dy;
            if (x < 0 || y < 0 || x >= _width || y >= _height || colored[y * _width + x]) {
                continue;
            }
            colored[y * _width + x] = true;
            At(x, y) = At(fromX, fromY);
            // Only the colour travels on. The pixel stays clear but passes its colour to the next
            // ring.
            At(x, y).A = 0;
            queue.emplace_back(x, y);
        }
    }
}

// Positions outside the source are clamped to its edge: with a margin of 4, columns -4 to -1 all
// read column 0. The caller must leave room for the margin on each side, as At does not check
// bounds.
void Bitmap::Paste(const Bitmap& source, int x, int y, int margin) {
    for (int row = -margin; row < source._height + margin; ++row) {
        const int sourceRow = std::clamp(row, 0, source._height - 1);
        for (int column = -margin; column < source._width + margin; ++column) {
            At(x + column, y + row) = source.At(std::clamp(column, 0, source._width - 1), sourceRow);
        }
    }
}

} // namespace Corvel::Bake
