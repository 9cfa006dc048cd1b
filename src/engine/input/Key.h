#pragma once

#include <optional>
#include <string_view>

namespace Corvel {

// clang-format off
/// `Escape` is also the back button, and a pad's B.
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    Escape, Enter, Space, Tab, Backspace, Delete, Shift, Control, Alt,
    Count
};
// clang-format on

/// The key of that name, in any case.
std::optional<Key> ParseKey(std::string_view name);

} // namespace Corvel
