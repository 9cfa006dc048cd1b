#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The tool for capturing videos of the game.
// TODO(qa/capture): everything but what the match calls
class UserAcquisitionController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// In percent.
    float CameraSizeMultiplier() const { return 100.f; }
    float PlayerSpeedMultiplier() const { return 1.f; }
};

} // namespace Corvel
