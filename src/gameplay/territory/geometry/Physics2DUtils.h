#pragma once

#include "engine/physics/Physics.h"

#include <array>

/// The result buffers that gameplay's physics queries share. Read the results before the next query.
namespace Corvel::Physics2DUtils {

constexpr std::size_t MaxResults = 15;

inline std::array<Collider*, MaxResults> ColliderCache;

} // namespace Corvel::Physics2DUtils
