#pragma once

// The sizes that the kit gives its widgets, for a layout that leaves room for one. Apart from Theme.h, which nearly
// every layout includes, so that a change here rebuilds only the layouts that read it.
namespace Corvel::Kit::Sizes {

inline constexpr float SmallButtonHeight = 112.f;
inline constexpr float MediumButtonHeight = 170.f;
inline constexpr float LargeButtonHeight = 204.f;

inline constexpr float RibbonWidth = 620.f;
inline constexpr float RibbonHeight = 154.f;

} // namespace Corvel::Kit::Sizes
