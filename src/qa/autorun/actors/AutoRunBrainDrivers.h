#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class GameplayAIController;
class IAIController;

/// Steps a living player's brain with the physics, so that the frame rate has no say in where it goes.
class AutoRunBrainDriver : public Component {
public:
    void Initialize(Handle<GameplayAIController> aiController) { _aiController = std::move(aiController); }

protected:
    /// Empty unless there is one, and its player is alive.
    Ref<IAIController> LivingBrain() const;

private:
    Handle<GameplayAIController> _aiController;
};

/// Steps a bot of an automated run.
class AutoRunBotAiDriver final : public AutoRunBrainDriver {
private:
    void OnFixedStep() override;
};

/// Steps the local player along its scripted path.
class AutoRunPlayerPathDriver final : public AutoRunBrainDriver {
private:
    void OnFixedStep() override;
};

} // namespace Corvel
