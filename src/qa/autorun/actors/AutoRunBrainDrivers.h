#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <map>

namespace Corvel {

class BonusGameController;
class GameplayAIController;
class PredefinedPathAIController;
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

/// Steps the local player along its scripted path; in a bonus round, the path leads to the next prize worth taking.
class AutoRunPlayerPathDriver final : public AutoRunBrainDriver {
public:
    static constexpr float DetourBudget = 10.f;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedStep() override;
    /// True when a round is on and a prize was chosen.
    bool TrySteerGreedy(PredefinedPathAIController& brain);
    float PrizeValue(BonusGamePrizeType type);
    void OnPrizeCollected(BonusGamePrizeType type, bool isChest, int amount);

    CachedService<BonusGameController> _bonus;
    std::map<BonusGamePrizeType, float> _values;
    std::map<BonusGamePrizeType, int> _collected;
};

} // namespace Corvel
