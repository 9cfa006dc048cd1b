#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// Names for the 32 layers that nodes lie on and cameras cull by, so that a setting can name a layer rather than
/// number it. Layer 0 is "Default"; the others are named by whoever uses them.
namespace RenderLayers {

inline constexpr int Count = 32;

/// Replaces the layer's name; an empty name removes it. A layer out of range is ignored.
void SetName(int layer, std::string name);
/// Empty for a layer without a name.
std::string_view LayerToName(int layer);
/// None for a name that no layer has.
std::optional<int> NameToLayer(std::string_view name);

} // namespace RenderLayers

} // namespace Corvel
