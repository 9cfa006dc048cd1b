#pragma once

#include "engine/math/Vector.h"
#include "gameplay/territory/geometry/GameplayListPool.h"

/// The working lists of per-frame geometry: `auto points = GameplayBuffers::Vector2ListPool.Fetch();`.
namespace Corvel::GameplayBuffers {

inline GameplayListPool<Vector2> Vector2ListPool("Vector2", 3, 2048, 10);
inline GameplayListPool<Vector3> Vector3ListPool("Vector3", 3, 2048, 3);
inline GameplayListPool<int> IntListPool("Int32", 1, 4096, 3);

} // namespace Corvel::GameplayBuffers
