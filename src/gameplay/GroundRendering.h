#pragma once

#include "utils/geometry/StencilFlags.h"

// The order, depths and stencil bits of all that is drawn flat on the arena. See docs/ground-rendering.md.

/// The ground is painted in this order, without depth tests, before any model (queue 2000).
namespace Corvel::GroundQueue {

constexpr int Land = 1100;
constexpr int Cliff = 1110;
constexpr int Sea = 1120;
constexpr int Shallows = 1130;
/// A party arena's shadow on the water and the lines around it.
constexpr int PlaygroundShadow = 1132;
constexpr int PlaygroundLines = 1134;
constexpr int Decals = 1200;
/// A zone's darker underside, which shows as its side and in the grooves that trails cut.
constexpr int ZoneShade = 1300;
constexpr int ZoneWalls = 1304;
/// The first of 64, handed out in turn.
constexpr int CreatedAreaShade = 1310;
constexpr int CreatedAreaWalls = 1380;
constexpr int Trail = 1400;
constexpr int TrailCut = 1900;
constexpr int ZoneUncut = 1905;
constexpr int CreatedAreaMask = 1910;
constexpr int ZoneFill = 1920;
constexpr int ZoneBorder = 1930;
constexpr int ZoneOverlay = 1940;
constexpr int CreatedArea = 1950;
constexpr int ZoneReflective = 1955;
/// Ripples and blots that lie on land and zones alike.
constexpr int Splashes = 1958;
/// The first of a few, one for each transition that is playing.
constexpr int ZoneTransition = 1960;
constexpr int ZoneTransitionStack = 6;
constexpr int Shadows = 1968;
constexpr int ShadowsOnZones = 1970;
constexpr int Reflections = 1975;

} // namespace Corvel::GroundQueue

/// The z of the layers. The camera looks toward +z, so the larger lies lower.
namespace Corvel::GroundDepth {

/// Players stand here, on land too.
constexpr float ZoneTop = 0.f;
constexpr float Land = 0.5f;
constexpr float ZoneShade = 0.6f;

} // namespace Corvel::GroundDepth

namespace Corvel::GroundStencil {

/// The stencil id of a zone or trail: 1 for the local player, 2 to 31 for bots.
constexpr int Owner = 0x1F;
/// A zone's top was drawn here.
constexpr int Zone = StencilFlags::ZoneTag;
/// That top mirrors what stands on it.
constexpr int Reflective = 0x40;
/// No zone's top may be drawn here: a trail cuts through it, or an effect stands in for it.
constexpr int Covered = 0x80;
/// What a shadow leaves under its mask, so that no pixel is shaded twice. Nothing else writes an owner without a flag.
constexpr int Shaded = Owner;
constexpr int ShadedMask = Owner | Zone | Covered;

/// What a trail's cut strip writes, with every bit in its write mask.
constexpr int CutBy(int stencilId) {
    return (stencilId & Owner) | Covered;
}

} // namespace Corvel::GroundStencil
