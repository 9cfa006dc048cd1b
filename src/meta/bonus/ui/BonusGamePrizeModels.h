#pragma once

#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"

namespace Corvel {

class Mesh;

/// The rounded solids that the bonus round's prizes are made of, shared by every instance of a kind. They stand along
/// the arena's up axis, on the ground at the origin.
namespace BonusGamePrizeModels {

/// The mesh of a kind; bigger kinds are larger and richer.
Ref<Mesh> Get(BonusGamePrizeType type);
/// How far above the ground every model floats.
inline constexpr float Lift = 0.25f;

} // namespace BonusGamePrizeModels

} // namespace Corvel
