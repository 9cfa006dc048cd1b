#pragma once

#include "engine/scene/Template.h"
#include "features/VariantCohortSelector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The name of a variant, or of a cohort, that was given none.
inline constexpr std::string_view DefaultPoolVariant = "Default";

/// The template and the sizes of one variant of a pool. A pack size below 1 makes all instances in one frame.
struct VariantPoolConfig {
    std::string Variant{};
    Template<Object> DefaultTemplate{};
    std::vector<VariantCohortEntry> Cohorts{};
    /// Instances made ahead of use, and how many of them in each frame.
    int InitialSize = 0;
    int InitialPackSize = 0;
    /// Instances added in the background when the last idle one is taken, and how many of them in each frame.
    int Increment = 0;
    int IncrementPackSize = 0;
    /// The pool grows only while fewer than this are handed out.
    int GrowCap = 0;
    /// A returned instance is destroyed when this many are idle.
    int PoolCap = 0;
};

/// The variants of one pool.
struct ObjectPoolConfig {
    std::vector<VariantPoolConfig> Variants;
};

} // namespace Corvel
