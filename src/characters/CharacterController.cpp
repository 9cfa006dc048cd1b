/*
 * Runs the charge-and-fire cycle of one player's character powers. Initialize subscribes to the
 * player and the EventBus, then builds the powers, effects, charger, trigger and gauge in an order
 * that lets later parts use earlier ones. OnUpdate moves the charger, asks the trigger, and either
 * fires the powers or advances them. The start of the bonus game clears the powers, effects and
 * gauge while the controller stays initialized, so methods test those members for null. Dispose
 * takes down what is left.
 */
#include "characters/CharacterController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "characters/model/ICharacterModel.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/data/Enum.h"
#include "gameplay/match/player/PlayerBase.h"
#include "powers/core/AutoRunProximityTrigger.h"
#include "powers/core/IPowersCharger.h"
#include "powers/core/IPowersTrigger.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersController.h"
#include "powers/core/PowersFactory.h"
#include "powers/effects/PowersVFXController.h"
#include "powers/ui/PowersUIProgressController.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

namespace Corvel {

void CharacterController::Initialize(IPlayer& player, Ref<ICharacterModel> characterModel) {
    if (_isInitialized) {
        // The old setup has to go while _player still holds the old player: Unsubscribe reaches
        // that player's signals through it, and after the assignment below they would stay
        // subscribed.
        Dispose();
    }
    _player = player;
    _characterModel = std::move(characterModel);
    _config = _characterModel ? _characterModel->Config() : CharacterConfig{};
    _wasJumping.reset();
    _wasCharged = false;

    player.ReviveRequested.Subscribe(this, &CharacterController::OnReviveRequested);
    player.Respawned.Subscribe(this, &CharacterController::OnRespawned);
    if (const Handle<PlayerBase> body = _player.As<PlayerBase>()) {
        body->HudViewChanged.Subscribe(this, &CharacterController::OnHudViewChanged);
    }
    EventBus::BonusGameplayStartEnd.Subscribe(this, &CharacterController::OnBonusGameStartEnd);
    EventBus::GamePausedResumedAllModes.Subscribe(this, &CharacterController::OnGamePausedResumed);

    const Handle<SkinModel> skin = player.GetSkinModel();
    _mainColor = skin ? skin->ZoneTextureColor() : Colors::White;
    _stats = PowerStats{};
    _powersController = MakeRef<PowersController>(_config, _player);
    // Set before the parts below are made, since they receive this controller: OverrideTrigger,
    // ChargePowersInstantly and MultiplyPowersCharge do nothing while the flag is false.
    _isInitialized = true;
    _powersVfxController = MakeRef<::Corvel::PowersVFXController>(*this);
    AddPowers();
    _powersCharger = CharactersUtils::CreatePowersCharger(*this);
    _powersTrigger = CharactersUtils::CreatePowersTrigger(*this);
    // Comes after the PowersController and the trigger, because InitPowerUI makes no gauge when
    // either is absent.
    InitPowerUI();
    if (player.IsLocalPlayer()) {
        GameplayTrackingHelper::LocalPlayerCharacterPowersUsedCount = 0;
    }
    if (const auto manager = ServiceController::TryGet<CharactersManager>()) {
        manager->AddCharacterController(*this);
    }
}

bool CharacterController::IsLocalPlayer() const {
    return _player && _player->IsLocalPlayer();
}

void CharacterController::AddPowers() {
    if (!_characterModel) {
        return;
    }
    // The debug powers go to one side. With DebugPowersForBots false the local player gets them
    // (true != false) and bots keep their own; with it true the bots get them (false != true).
    // Whoever gets them skips the level check and the model's own powers.
    if (CharactersManager::IsDebugPowersEnabled() && IsLocalPlayer() != CharactersManager::DebugPowersForBots()) {
        for (const PowerType type : CharactersManager::DebugPowers()) {
            if (type == PowerType::None) {
                continue;
            }
            const int rank = CharactersUtils::GetPowerRank(type, _config.CharacterId, _characterModel->InternalLevel());
            AddPower(type, rank);
        }
        return;
    }
    if (_characterModel->InternalLevel() < 1.f) {
        return;
    }
    // A later power unlocks once every earlier one is at its last rank.
    for (const Ref<ICharacterPowerModel>& model : _characterModel->PowerModels()) {
        // Added before its rank is looked at, so the first power that is not maxed still counts.
        // With three models of which the first is maxed and the second is not, the first two are
        // added and the third is left out.
        AddPower(*model);
        if (!model->Maxed()) {
            break;
        }
    }
}

void CharacterController::AddPower(const ICharacterPowerModel& powerModel) {
    AddPower(powerModel.Type(), powerModel.Rank());
}

// Debug powers and model powers both end up here. Nothing is added when there is no
// PowersController, when the type is already present, or when the factory returns null; of these,
// the duplicate is the one logged here.
void CharacterController::AddPower(PowerType type, int rank) {
    if (!_powersController) {
        return;
    }
    if (_powersController->HasPower(type)) {
        VandorLogger::LogWarning(fmt::format("CharacterController: Player {} already has power {}",
                                             _player ? _player->Name() : "", Enum::Name(type)),
                                 LogCategory::Powers);
        return;
    }
    const Ref<PowerBase> power = PowersFactory::CreatePower(type, rank);
    if (!power) {
        return;
    }
    // Initialized first, so the PowersController receives a power that already has its host.
    power->Initialize(*this);
    _powersController->AddPower(power);
}

// A null trigger is ignored and leaves the current one in place. The old trigger is disposed
// before the new one is initialized, so the two do not overlap.
void CharacterController::OverrideTrigger(Ref<IPowersTrigger> newTrigger) {
    if (!newTrigger || !_isInitialized) {
        return;
    }
    if (_powersTrigger) {
        _powersTrigger->Dispose();
    }
    _powersTrigger = std::move(newTrigger);
    _powersTrigger->Initialize(*this);
}

void CharacterController::UseAutoRunProximityTrigger() {
    OverrideTrigger(MakeRef<AutoRunProximityTrigger>());
}

void CharacterController::ChargePowersInstantly() {
    if (_isInitialized && _powersController) {
        _powersController->ChargePowersInstantly();
    }
}

void CharacterController::MultiplyPowersCharge(float multiplier) {
    if (!_isInitialized || !_powersCharger) {
        return;
    }
    // Multipliers build on each other: calls with 2 and then 1.5 ask for three times the starting
    // value. The gauge's multiplier display is switched on whatever the value, and this class does
    // not switch it off again.
    _powersCharger->SetMultiplier(_powersCharger->Multiplier() * multiplier);
    if (_powersUiController) {
        _powersUiController->SetMultiplierEnabled(true);
    }
}

bool CharacterController::VisiblePowersUiCta() const {
    return _powersUiController && _powersUiController->VisibleCta();
}

bool CharacterController::WasPowerRecentlyUsed() const {
    return _powersController && _powersController->HasRecentlyUsedPower();
}

void CharacterController::SubscribeToSkinVisibilityChange(IPlayer& player) {
    // Kept even when there is no gauge, so that OnHudViewChanged can attach a later gauge to the
    // same player.
    _skinVisibilitySource = player;
    if (_powersUiController) {
        _powersUiController->SubscribeToSkinVisibilityChange(player);
    }
}

// Brings the gauge and the effects into line without waiting for the next frame; it changes
// nothing when the jump state is the one last passed on.
void CharacterController::SyncJumpPowerPresentation() {
    UpdateJumpState();
}

void CharacterController::SetPowerGaugeVisible(bool visible) {
    if (_powersUiController) {
        _powersUiController->SetVisible(visible);
    }
}

void CharacterController::SetChargedAnimationSuppressed(bool suppressed) {
    if (_powersVfxController) {
        _powersVfxController->SetChargedAnimationSuppressed(suppressed);
    }
}

void CharacterController::OnUpdate() {
    if (!_isInitialized || !_powersController) {
        return;
    }
    if (_powersCharger) {
        _powersCharger->Update();
    }
    // Tested again because Dispose and the bonus game's start both clear this member. Should the
    // charger's update lead to either, the calls below would go through null.
    if (!_powersController) {
        return;
    }
    // Captured area and the instant charge fill between frames, so the charge is compared with the last frame's end.
    if (!_wasCharged && _powersController->IsCharged()) {
        // Runs once per charge, not on each charged frame. It stands before the trigger check, so
        // powers that fill and fire within one frame still get OnChargeComplete ahead of Activate.
        _powersController->OnChargeComplete();
    }
    if (IsTriggered()) {
        FirePowers();
    } else {
        _powersController->Update();
    }
    // Read after firing, so that a charge emptied in this frame is remembered as not full and the
    // next full one is announced again.
    _wasCharged = _powersController && _powersController->IsCharged();
    if (_powersUiController) {
        _powersUiController->Update();
    }
    UpdateJumpState();
}

// Uses _powersController unchecked: the caller must know that it exists, as OnUpdate does.
bool CharacterController::IsTriggered() const {
    // The trigger is asked only while charged and on the ground.
    return _powersController->IsCharged() && _player && !_player->IsJumping() && _powersTrigger &&
           _powersTrigger->IsActivated();
}

// Needs a PowersController, as IsTriggered does. The charger is reset after Activate, so the
// powers start before the charge is cleared.
void CharacterController::FirePowers() {
    _powersController->Activate(true);
    if (_powersCharger) {
        _powersCharger->Reset();
    }
    if (IsLocalPlayer()) {
        ++GameplayTrackingHelper::LocalPlayerCharacterPowersUsedCount;
        EventBus::FirePowersActivated(static_cast<int>(_powersController->ActivePowers().size()),
                                      _characterModel.As<::Corvel::CharacterModel>());
    }
}

void CharacterController::UpdateJumpState() {
    if (!_player) {
        return;
    }
    const bool isJumping = _player->IsJumping();
    // An empty _wasJumping equals neither true nor false, so the first call after Initialize
    // passes the state on even when the player stands on the ground. Later calls act on a change
    // alone.
    if (_wasJumping == isJumping) {
        return;
    }
    _wasJumping = isJumping;
    if (_powersUiController) {
        _powersUiController->SetJumpSuppressed(isJumping);
        _powersUiController->SetCtaSuppressed(isJumping);
    }
    if (_powersVfxController) {
        _powersVfxController->SetJumpChargedAnimationSuppressed(isJumping);
    }
}

// Leaves an existing gauge alone, so it may be called again whenever the HUD changes. A character
// of class None gets no gauge.
void CharacterController::InitPowerUI() {
    if (_powersUiController || _config.Class == CharacterClassType::None || !_player || !_powersController ||
        !_powersTrigger) {
        return;
    }
    _powersUiController = PowersUIProgressController::Create(*this);
}

void CharacterController::DisposePowerUI() {
    // The member is emptied before the gauge is disposed, so a call that comes back meanwhile
    // finds no gauge, and a second DisposePowerUI does nothing.
    if (const Ref<::Corvel::PowersUIProgressController> gauge = std::exchange(_powersUiController, nullptr)) {
        // Lifts the suppression that UpdateJumpState put on during a jump, before the view is
        // returned.
        if (_wasJumping.value_or(false)) {
            gauge->SetJumpSuppressed(false);
            gauge->SetCtaSuppressed(false);
        }
        gauge->Dispose();
        gauge->ReturnView();
    }
}

// Holds the powers and both animations until OnRespawned. The charger gets no pause here, unlike
// in OnGamePausedResumed.
void CharacterController::OnReviveRequested(Handle<IPlayer> /*player*/, Handle<WorldV3PlayerModel> /*world*/) {
    if (_powersController) {
        _powersController->Pause(true);
    }
    if (_powersUiController) {
        _powersUiController->PauseAnimation();
    }
    if (_powersVfxController) {
        _powersVfxController->PauseAnimation();
    }
}

void CharacterController::OnRespawned() {
    if (_powersController) {
        _powersController->Pause(false);
    }
    if (_powersVfxController) {
        _powersVfxController->OnPlayerRespawned();
    }
    if (_powersUiController) {
        _powersUiController->OnPlayerRespawned();
    }
}

void CharacterController::OnHudViewChanged() {
    if (!_isInitialized || !_powersController) {
        return;
    }
    // Without the reskin, a gauge goes when the player no longer has a UI container. In other
    // cases an existing gauge stays, and a missing one is made below.
    if (_powersUiController && !PowersUIProgressController::IsReskinEnabled() && _player && !_player->UIContainer()) {
        DisposePowerUI();
        return;
    }
    if (_powersUiController) {
        return;
    }
    InitPowerUI();
    // A gauge made after the lease began follows the skin as the first one did, from the skin's state now, since the
    // skin may have shown itself while there was no gauge to hear it.
    if (_powersUiController && _skinVisibilitySource) {
        _powersUiController->SubscribeToSkinVisibilityChange(*_skinVisibilitySource);
        _powersUiController->ApplySkinVisibility(*_skinVisibilitySource);
    }
}

void CharacterController::OnGamePausedResumed(bool isPaused) {
    if (_powersController) {
        _powersController->Pause(isPaused);
    }
    if (_powersCharger) {
        _powersCharger->Pause(isPaused);
    }
}

// Acts on the start alone. The charger, the trigger, the subscriptions and the manager's entry
// remain until Dispose, but with _powersController null OnUpdate returns at its first check, so
// nothing charges or fires.
void CharacterController::OnBonusGameStartEnd(bool isStarting) {
    if (!isStarting || !_isInitialized) {
        return;
    }
    if (_player) {
        _player->SetFinished();
    }
    DisposePowerUI();
    if (const Ref<::Corvel::PowersVFXController> effects = std::exchange(_powersVfxController, nullptr)) {
        effects->Dispose();
    }
    if (const Ref<PowersController> powers = std::exchange(_powersController, nullptr)) {
        powers->Dispose();
    }
}

void CharacterController::Unsubscribe() {
    if (_player) {
        _player->ReviveRequested.Unsubscribe(this, &CharacterController::OnReviveRequested);
        _player->Respawned.Unsubscribe(this, &CharacterController::OnRespawned);
        if (const Handle<PlayerBase> body = _player.As<PlayerBase>()) {
            body->HudViewChanged.Unsubscribe(this, &CharacterController::OnHudViewChanged);
        }
    }
    EventBus::BonusGameplayStartEnd.Unsubscribe(this, &CharacterController::OnBonusGameStartEnd);
    EventBus::GamePausedResumedAllModes.Unsubscribe(this, &CharacterController::OnGamePausedResumed);
}

// May be called repeatedly, and OnDestroy calls it even after an explicit Dispose. The flag drops
// first, so a call that comes back during the teardown returns at once.
void CharacterController::Dispose() {
    if (!_isInitialized) {
        return;
    }
    _isInitialized = false;
    Unsubscribe();
    _skinVisibilitySource = nullptr;
    // The charger, trigger, gauge and effects go before the PowersController, so PowerController()
    // can still serve them while they shut down.
    if (const Ref<IPowersCharger> charger = std::exchange(_powersCharger, nullptr)) {
        charger->Dispose();
    }
    if (const Ref<IPowersTrigger> trigger = std::exchange(_powersTrigger, nullptr)) {
        trigger->Dispose();
    }
    DisposePowerUI();
    if (const Ref<::Corvel::PowersVFXController> effects = std::exchange(_powersVfxController, nullptr)) {
        effects->Dispose();
    }
    if (const Ref<PowersController> powers = std::exchange(_powersController, nullptr)) {
        powers->Dispose();
    }
    if (const auto manager = ServiceController::TryGet<CharactersManager>()) {
        manager->RemoveCharacterController(*this);
    }
    // Cleared after DisposePowerUI, which reads it to decide whether a jump's suppression must be
    // lifted.
    _wasJumping.reset();
    _wasCharged = false;
}

void CharacterController::OnDestroy() {
    Dispose();
}

} // namespace Corvel
