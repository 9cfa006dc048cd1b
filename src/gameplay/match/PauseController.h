#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <optional>

namespace Corvel {

/// Stops game time for as long as anybody asks for it.
class PauseController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void PauseGame();
    void UnpauseGame();

private:
    int _pauseCount = 0;
    /// Empty when the pause found time standing still already.
    std::optional<float> _prevTimeScale;
};

} // namespace Corvel
