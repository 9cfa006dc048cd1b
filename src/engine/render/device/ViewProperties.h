#pragma once

#include "engine/render/PropertyBlock.h"

#include <cstdint>

namespace Corvel {

/// Sets the camera's, the light's and the clock's uniforms of common.glsl. `layers` picks the lights.
void SetViewProperties(PropertyBlock& block, const Matrix4& view, const Matrix4& projection, std::uint32_t layers);
/// No target means the screen.
void SetViewTarget(PropertyBlock& block, const Texture* target);

} // namespace Corvel
