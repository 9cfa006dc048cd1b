#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "powers/core/PowerStats.h"
#include "powers/core/PowerType.h"

#include <optional>

namespace Corvel {

class ICharacterModel;
class ICharacterPowerModel;
class IPlayer;
class IPowersCharger;
class IPowersTrigger;
class PowersController;
class PowersUIProgressController;
class PowersVFXController;
class WorldV3PlayerModel;

/// Hosts the powers of one player's character in an offline match: builds them, charges and triggers them every
/// frame, pauses them with the player, and shows their charge above the player.
class CharacterController final : public Component {
public:
    /// Builds the powers of the character and everything that drives them.
    void Initialize(IPlayer& player, Ref<ICharacterModel> characterModel);
    bool IsInitialized() const { return _isInitialized; }

    const Handle<IPlayer>& Player() const { return _player; }
    const Ref<ICharacterModel>& CharacterModel() const { return _characterModel; }
    /// The character's configuration; a default one before `Initialize`.
    const CharacterConfig& Config() const { return _config; }
    const PowerStats& Stats() const { return _stats; }
    const Ref<PowersController>& PowerController() const { return _powersController; }
    const Ref<PowersVFXController>& PowersVFXController() const { return _powersVfxController; }
    const Ref<PowersUIProgressController>& PowersUIProgressController() const { return _powersUiController; }
    const Ref<IPowersCharger>& PowersCharger() const { return _powersCharger; }
    const Ref<IPowersTrigger>& PowersTrigger() const { return _powersTrigger; }
    /// The colour of the character's zone.
    Color MainColor() const { return _mainColor; }
    bool IsLocalPlayer() const;

    /// Refuses a type that the character has already.
    void AddPower(const ICharacterPowerModel& powerModel);
    /// Replaces the trigger, as the automated runs do.
    void OverrideTrigger(Ref<IPowersTrigger> newTrigger);
    void UseAutoRunProximityTrigger();
    void ChargePowersInstantly();
    /// Speeds the charging up, and shows it on the gauge.
    void MultiplyPowersCharge(float multiplier);
    bool VisiblePowersUiCta() const;
    bool WasPowerRecentlyUsed() const;

    /// For the power gauge.
    void SubscribeToSkinVisibilityChange(IPlayer& player);
    void SyncJumpPowerPresentation();
    void SetPowerGaugeVisible(bool visible);
    void SetChargedAnimationSuppressed(bool suppressed);

    void Dispose();

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void AddPowers();
    void AddPower(PowerType type, int rank);
    void InitPowerUI();
    void DisposePowerUI();
    /// Charged, on the ground, and the trigger says so.
    bool IsTriggered() const;
    /// Fires the powers and starts the charge again; the local player's use is counted and announced.
    void FirePowers();
    void UpdateJumpState();
    void OnReviveRequested(Handle<IPlayer> player, Handle<WorldV3PlayerModel> world);
    void OnRespawned();
    void OnHudViewChanged();
    void OnGamePausedResumed(bool isPaused);
    void OnBonusGameStartEnd(bool isStarting);
    void Unsubscribe();

    Handle<IPlayer> _player;
    Ref<ICharacterModel> _characterModel;
    CharacterConfig _config;
    PowerStats _stats;
    Ref<PowersController> _powersController;
    Ref<::Corvel::PowersVFXController> _powersVfxController;
    Ref<::Corvel::PowersUIProgressController> _powersUiController;
    /// The player whose skin the gauge follows, once a bot's lease has asked for it.
    Handle<IPlayer> _skinVisibilitySource;
    Ref<IPowersCharger> _powersCharger;
    Ref<IPowersTrigger> _powersTrigger;
    Color _mainColor;
    std::optional<bool> _wasJumping;
    /// Whether the charge was full when the last frame ended.
    bool _wasCharged = false;
    bool _isInitialized = false;
};

} // namespace Corvel
