/*
 * Turns a key's name into its Key by looking it up, whatever its case, in a table laid out in the
 * enum's order.
 */
#include "engine/input/Key.h"

#include <algorithm>
#include <cctype>

namespace Corvel {
namespace {

// clang-format off
constexpr std::string_view Names[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "left", "right", "up", "down", "home", "end", "pageup", "pagedown",
    "escape", "enter", "space", "tab", "backspace", "delete", "shift", "control", "alt",
};
// clang-format on
static_assert(std::size(Names) == static_cast<std::size_t>(Key::Count));

} // namespace

std::optional<Key> ParseKey(std::string_view name) {
    const auto sameLetter = [](unsigned char given, unsigned char known) { return std::tolower(given) == known; };
    for (int index = 0; const std::string_view known : Names) {
        if (std::ranges::equal(name, known, sameLetter)) {
            // The position in the table is the enum value, so the two must keep the same order;
            // the assertion above compares only their counts. "F1" is found at 26, which is
            // Key::F1.
            return static_cast<Key>(index);
        }
        ++index;
    }
    return std::nullopt;
}

} // namespace Corvel
