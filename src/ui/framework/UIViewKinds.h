#pragma once

#include "ui/framework/UIViewId.h"

#include <cstdint>

namespace Corvel {

class Node;

enum class UIViewType : uint8_t { Screen = 0, Popup = 1 };

/// The layers of the interface, from back to front.
enum class UIViewLayerType : uint8_t {
    None = 0,
    MainScreens = 1,
    Screens = 2,
    EventScreens = 3,
    ScreensOverlay = 4,
    Popups = 5,
    Overlay = 6,
};

/// Where an open comes from. One from Home is refused, or cancelled, during a match.
enum class UINavigationOrigin : uint8_t { Neutral = 0, Home = 1, Gameplay = 2 };

/// What a view's instance is filed under. Cohort 0 is the default template.
struct UIViewKey {
    UIViewId Type;
    int CohortIndex = 0;

    std::string ToString() const { return Type.Name() + '#' + std::to_string(CohortIndex); }
    auto operator<=>(const UIViewKey&) const = default;
};

/// The node under which the views of one layer are placed.
struct UIViewLayer {
    UIViewLayerType Type = UIViewLayerType::None;
    Handle<Node> Root;
};

/// The sorting orders of the interface. A model or particles inside a view take an order just above its layer's.
namespace UISortingOrder {
inline constexpr int MainScreens = 0;
inline constexpr int Screens = 10;
inline constexpr int EventScreens = 20;
inline constexpr int NavBar = 28;
inline constexpr int ScreensOverlay = 30;
inline constexpr int Popups = 40;
inline constexpr int Overlay = 60;
inline constexpr int RaycastBlocker = 90;
} // namespace UISortingOrder

} // namespace Corvel
