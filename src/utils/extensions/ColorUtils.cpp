/*
 * Writes a colour as six hex digits, leaving its alpha out.
 */
#include "utils/extensions/ColorUtils.h"

#include <fmt/format.h>

namespace Corvel {

std::string ColorUtils::ColorToHex(Color color) {
    // The mask keeps each channel to two digits: 2.0 gives 510, which becomes FE.
    const auto byte = [](float channel) { return Math::RoundToInt(channel * 255.f) & 0xFF; };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

} // namespace Corvel
