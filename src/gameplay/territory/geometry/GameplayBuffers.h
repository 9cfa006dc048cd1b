#pragma once

#include "engine/math/Vector.h"
#include "gameplay/territory/geometry/GameplayListPool.h"

/// The working lists of per-frame geometry: `auto points = GameplayBuffers::Vector2ListPool.Fetch();`.
namespace Corvel::GameplayBuffers {

inline GameplayListPool<Vector2> Vector2ListPool("Vector2", 3, 2048, 10);

} // namespace Corvel::GameplayBuffers
