#pragma once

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

} // namespace Corvel
