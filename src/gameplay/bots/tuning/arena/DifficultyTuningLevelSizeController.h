#pragma once

#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"

namespace Corvel {

/// Sizes the arena as the level's tuning says.
class DifficultyTuningLevelSizeController final : public AbstractLevelSizeController {
public:
    /// The surface that leaves an outline as it is.
    static constexpr float ReferenceSurface = 1250.f;

    float GetScaleFactor() const override {
        using Tuning = DifficultyTuningSystemController;
        return Tuning::ShouldUseDtsLevelSize() ? Tuning::ActiveContext()->Surface() / ReferenceSurface : 1.f;
    }
};

} // namespace Corvel
