#pragma once

#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"

#include <optional>

namespace Corvel {

struct ReducedLevelSizeConfig;

/// Gives a larger country a larger arena, within the configured range.
class DefaultLevelSizeController final : public AbstractLevelSizeController {
public:
    /// The size is the magnitude of the country's bounds.
    static float ScaleFactorFor(const ReducedLevelSizeConfig& config, std::optional<float> countrySize,
                                int countriesConquered);

    float GetScaleFactor() const override;
};

} // namespace Corvel
