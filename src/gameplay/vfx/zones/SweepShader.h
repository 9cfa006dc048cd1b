#pragma once

#include "engine/math/Vector.h"
#include "engine/render/PropertyBlock.h"

#include <string_view>

namespace Corvel {

/// What the shaders of all zone layers answer to. See zone-sweep.glsl and zone-shape.glsl.
namespace SweepShader {

constexpr std::string_view CreationKeyword = "ZONE_CREATION_ON";
constexpr std::string_view TransitionKeyword = "ZONE_TRANSITION_ON";
constexpr std::string_view DestructionKeyword = "ZONE_DESTRUCTION_ON";

constexpr PropertyId Origin = "_Origin";
constexpr PropertyId Radius = "_Radius";
constexpr PropertyId Inflate = "_Inflate";
constexpr PropertyId InflateOrigin = "_OriginOS";

/// How far outside the camera's view an outline may lie and still get its effect.
constexpr float ViewMargin = 5.f;

inline void StartAt(PropertyBlock& values, Vector2 origin) {
    values.SetVector(Origin, Vector4(origin, 0.f, 0.f));
    values.SetFloat(Radius, 0.f);
}

} // namespace SweepShader

} // namespace Corvel
