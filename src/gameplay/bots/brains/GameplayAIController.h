#pragma once

#include "core/signals/GameMode.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "gameplay/bots/brains/IAIController.h"
#include "gameplay/bots/profiles/ProfileMappingModel.h"

#include <optional>

namespace Corvel {

class AIStateSwitcherBase;
class Player;

/// Holds a bot's brain: it gives the bot the brain and the speed of its profile, and changes both with the phases.
class GameplayAIController final : public Component {
public:
    /// A bot has got its brain.
    static Event<Handle<GameplayAIController>> Initialized;

    /// The local player gets a brain only under automated play. Without a mapping, it is the default brain.
    void Initialize(Player& player, const PhasesMapping& phasesMapping);
    void RefreshPhasesMapping(const PhasesMapping& phasesMapping);
    /// Leaves the speed as it is.
    void ApplyProfile(const BotProfile& profile);
    void ResetForReuse();
    /// Somebody else ticks the brain.
    void UseExternalAutoRunTick(bool enabled) { _externalAutoRunTick = enabled; }

    bool IsActive() const { return static_cast<bool>(_brain); }
    const Ref<IAIController>& ActiveAIController() const { return _brain; }
    /// The name of its category.
    std::string GetCurrentProfile() const;

    /// The bot plays this profile until the grace is over. Changes of profile wait until then.
    void BeginReviveGrace(const BotProfile& passiveProfile);
    void EndReviveGrace();
    /// Ends it, and leaves the bot passive.
    void ClearReviveGrace() { _grace.reset(); }

    // These go to the brain, if there is one.
    Vector3 GetCurrentDestination() const { return _brain ? ToVector3(_brain->GetCurrentDestination()) : Vector3{}; }
    Vector3 GetNextWaypoint() const { return _brain ? ToVector3(_brain->GetNextWaypoint()) : Vector3{}; }
    void ChooseDestinations(ChooseDestinationReasons reason);
    void SetWayPoints(PointSpan waypoints);
    void SetBackToZone();
    void InvalidatePathfinding();

private:
    struct ReviveGrace {
        BotProfile Passive;
        /// To go back to.
        BotProfile Registered;
    };

    void OnUpdate() override;
    void OnDestroy() override { ResetForReuse(); }

    void InitializeControllers(const PhasesMapping& phasesMapping);
    void DropSwitcher();
    void SetAIController(const BotProfile& profile);
    void ApplyProfileWithSpeed(BotProfile profile);
    void UpdateSpeedMultiplier();
    void RemoveSpeedMultiplier();
    void OnProfileChanged(const BotProfile& profile);
    void OnGameModeChanged(GameMode mode);
    bool IsAlive() const;
    bool HasAutoRunBrain() const;

    Handle<Player> _player;
    Ref<IAIController> _brain;
    Ref<AIStateSwitcherBase> _stateSwitcher;
    BotProfile _currentProfile;
    std::optional<ReviveGrace> _grace;
    std::optional<int> _speedMultiplierId;
    float _speedMultiplier = 1.f;
    bool _externalAutoRunTick = false;
};

} // namespace Corvel
