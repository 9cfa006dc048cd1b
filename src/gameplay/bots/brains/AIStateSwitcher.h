#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "gameplay/bots/profiles/ProfileMappingModel.h"

#include <optional>

namespace Corvel {

class GameplayController;

/// Moves one bot through the phases of a mapping, as the local player gets on.
class AIStateSwitcherBase : public Object {
public:
    /// The one for the mapping's type, initialised.
    static Ref<AIStateSwitcherBase> Create(const PhasesMapping& mapping);

    /// With no profile once the mapping has run out.
    Event<BotProfile> OnProfileChanged;

    virtual void Update() {}
    /// Changes phase once the value has reached the end of the present one.
    void UpdatePlayerProgress(float value);

protected:
    virtual void Listen() = 0;
    virtual void Evaluate() = 0;

    CachedService<GameplayController> _gameplayController;
    /// None when there is no more switching.
    std::optional<float> _nextThreshold;

private:
    void Initialize(const PhasesMapping& mapping);
    void SetPhase(float value);

    PhasesMapping _phasesMapping;
};

/// By the local player's share. A bot that was there before that player stays in the first phase.
class ProgressAIStateSwitcher final : public AIStateSwitcherBase {
    void Listen() override;
    void Evaluate() override;
};

/// By the local player's kills.
class KillsAIStateSwitcher final : public AIStateSwitcherBase {
    void Listen() override;
    void Evaluate() override;
};

/// By the match's clock.
class TimeAIStateSwitcher final : public AIStateSwitcherBase {
    void Listen() override;
    void Evaluate() override;
    void Update() override;

    float _lastTimerCheck = 0.f;
};

} // namespace Corvel
