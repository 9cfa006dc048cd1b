#pragma once

#include "core/services/IService.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Plays matches by itself, for measurements.
// TODO(qa): everything but what the match calls
class AutoRunController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool AutoRunActive() const { return false; }
    bool AutoRunOnGameStart() const { return false; }
    Vector2 PlayerSpawnPosition() const { return {}; }
    void StartAutoRunProcess() {}
    void TerminateAutoRunProcess(bool /*expectsCoreDebuggerSnapshot*/) {}
    bool TryApplyAutoRunFps() { return false; }

    static constexpr float AutoRunBotMovementSpeed = 10.f;
    static constexpr float AutoRunBotRotationSpeed = 4.f;
};

} // namespace Corvel
