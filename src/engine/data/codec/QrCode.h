#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Corvel {

/// A QR code's modules, with error correction level Q and the smallest version that holds the text.
class QrCode {
public:
    /// Nothing for a text too long for any version.
    static std::optional<QrCode> Encode(std::string_view text);

    /// Modules along a side, without the quiet zone.
    int Size() const { return _size; }
    /// From the top left.
    bool IsDark(int x, int y) const { return _modules[static_cast<std::size_t>(y * _size + x)]; }

private:
    int _size = 0;
    std::vector<bool> _modules;
};

} // namespace Corvel
