#pragma once

#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Vector.h"

#include <string_view>

namespace Corvel {

class BotProfileProvider;
class CharacterModel;
class IPlayer;
class Player;
class PlayerTrailView;

/// Makes a new player's matches gentle ones, until it has conquered its first countries.
class TutorialBotsManager final : public Object, public IService {
public:
    static constexpr const char* TutorialCompletedKey = "TutorialBots_Completed";

    /// Empty when a list has no entry for that count.
    static std::string ResolveMappingId(std::string_view configured, int conqueredCount);

    void OnServiceInitialize() override;

    bool IsActive() const { return _isActive; }
    bool IsTutorialInUsa() const;
    int GetFixedBotCount() const;
    Vector2 GetPlayerSpawnPosition() const;

    bool ShouldUseQuickRespawn() const;
    void DisableQuickRespawn() { _isProgressLowerThanQuickRespawnThreshold = false; }
    void ReportPlayerHitOwnTrail(const Handle<PlayerTrailView>& trailView);

private:
    using MappingAction = void (*)(BotProfileProvider&, const std::string& id);

    /// False when there is no mapping for the player's progress.
    static bool TryApplyMapping(MappingAction action);

    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnCountryComplete(const Handle<CharacterModel>&);
    void OnPlayerPercentUpdated(const Handle<IPlayer>&, float, float, bool);

    void RefreshActiveState();
    void WatchLocalPlayer();
    bool CanShowTrailHit();
    void CompleteTutorial();

    Handle<Player> _localPlayer;
    int _localPlayerHitTrailCount = 0;
    bool _isProgressLowerThanQuickRespawnThreshold = true;
    bool _isActive = false;
};

} // namespace Corvel
