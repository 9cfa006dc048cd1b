#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Corvel {

/// A picture in memory, with straight alpha, the top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    Bitmap() = default;
    Bitmap(int columns, int rows, Color32 fill = {0, 0, 0, 0});

    /// Nothing for a missing, damaged or absurdly large picture.
    static std::optional<Bitmap> LoadPng(const std::filesystem::path& file);
    bool SavePng(const std::filesystem::path& file) const;

    Color32& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void FlipRows();
};

} // namespace Corvel
