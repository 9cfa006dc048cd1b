/*
 * Links one player's powers to one gauge view. Charge events fill the gauge while no power is
 * active, and Update drains it while one is, so the two sources don't write at the same time. Game
 * start and finish, the player's visibility, the skin and the multiplier are passed on as calls to
 * the view, partly filtered by whether the player is local. Calls to the view after construction
 * are guarded by IsViewValid, since the view can be destroyed first, and Dispose undoes the
 * subscriptions.
 */
#include "powers/ui/PowersUIProgressController.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "core/signals/EventBus.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/IPowersTrigger.h"
#include "powers/core/PowersController.h"
#include "powers/ui/IPowerUIProgressView.h"
#include "skins/view/SkinView.h"

namespace Corvel {

bool PowersUIProgressController::IsReskinEnabled() {
    // Exists() is tested first so that the configuration isn't read before there is a manager;
    // until then the answer is false.
    return FeatureManager::Exists() && FeatureManager::Configuration().GameplayPowerUIReskin.IsEnabled();
}

PowersUIProgressController::PowersUIProgressController(Handle<IPlayer> owner, Handle<PowersController> powersController,
                                                       const CharacterClass* characterClass,
                                                       PowersTriggerType triggerType, IPowerUIProgressView& view)
    : _powersController(std::move(powersController)), _owner(std::move(owner)) {
    _isLocalPlayer = _owner && _owner->IsLocalPlayer();
    if (_powersController) {
        _powersController->PowersActivated.Subscribe(this, &PowersUIProgressController::OnPowersActivated);
        _powersController->PowerChargeUpdated.Subscribe(this, &PowersUIProgressController::OnPowersChargeUpdated);
    }
    EventBus::GameStartedAllModes.Subscribe(this, &PowersUIProgressController::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &PowersUIProgressController::OnGameFinished);
    if (_owner) {
        _owner->Hidden.Subscribe(this, &PowersUIProgressController::OnPlayerVisibilityChanged);
    }
    _view = &view;
    // The interface isn't itself an Object, hence the cross-cast. A view that isn't one gives null
    // here, and IsViewValid then treats it as gone.
    _viewObject = dynamic_cast<Object*>(&view);
    view.Initialize(characterClass, triggerType, _isLocalPlayer);
    if (_owner) {
        // Has to follow Initialize, which in the reskinned gauge resets the target scale to 1.
        view.SetScale(_owner->CurrentScale());
    }
}

void PowersUIProgressController::Dispose() {
    if (_powersController) {
        _powersController->PowersActivated.Unsubscribe(this, &PowersUIProgressController::OnPowersActivated);
        _powersController->PowerChargeUpdated.Unsubscribe(this, &PowersUIProgressController::OnPowersChargeUpdated);
        _powersController = nullptr;
    }
    // Done before the pointers are cleared, as IsViewValid needs them.
    if (IsViewValid()) {
        _view->SetEnabled(false);
    }
    _view = nullptr;
    _viewObject = nullptr;
    if (_skinVisibilitySource) {
        if (const Handle<SkinView> skin = _skinVisibilitySource->GetSkinView()) {
            skin->OnSkinVisibilityChanged.Unsubscribe(this, &PowersUIProgressController::OnSkinVisibilityChanged);
        }
        _skinVisibilitySource = nullptr;
    }
    if (_owner) {
        _owner->Hidden.Unsubscribe(this, &PowersUIProgressController::OnPlayerVisibilityChanged);
        _owner = nullptr;
    }
    EventBus::GameStartedAllModes.Unsubscribe(this, &PowersUIProgressController::OnGameStarted);
    EventBus::GameFinishedAllModes.Unsubscribe(this, &PowersUIProgressController::OnGameFinished);
}

void PowersUIProgressController::SubscribeToSkinVisibilityChange(IPlayer& player) {
    const Handle<SkinView> skin = player.GetSkinView();
    if (!skin) {
        return;
    }
    skin->OnSkinVisibilityChanged.Subscribe(this, &PowersUIProgressController::OnSkinVisibilityChanged);
    // Remembered only when there was a skin to subscribe to, so a set source tells Dispose that
    // there is something to undo.
    _skinVisibilitySource = player;
}

// The signal reports changes only, so this passes on the state as it is now. It goes through the
// handler to keep the rule that the local player's gauge ignores its skin.
void PowersUIProgressController::ApplySkinVisibility(const IPlayer& player) {
    if (const Handle<SkinView> skin = player.GetSkinView()) {
        OnSkinVisibilityChanged(skin->IsSkinVisible());
    }
}

bool PowersUIProgressController::IsViewValid() const {
    return _view && _viewObject && _view->IsValid();
}

bool PowersUIProgressController::VisibleCta() const {
    return IsViewValid() && _view->VisibleCta();
}

void PowersUIProgressController::Update() {
    if (!IsViewValid() || !_powersController || !_powersController->IsActive()) {
        return;
    }
    const float duration = _powersController->ActivePowerDuration();
    // The share of the power's time that is left: 2 seconds of 8 give 0.25. A duration of zero
    // gives an empty gauge instead of a division by zero. Not instant, so the classic ring glides
    // between updates.
    _view->SetValue(duration > 0.f ? _powersController->ActivePowerTimeLeft() / duration : 0.f, /*instant=*/false);
}

void PowersUIProgressController::OnPowersChargeUpdated(float charge) {
    // Charge reported while a power is active is dropped, or it would make the draining ring jump.
    if (IsViewValid() && _powersController && !_powersController->IsActive()) {
        _view->SetValue(charge, /*instant=*/true);
    }
}

void PowersUIProgressController::OnPowersActivated(bool isActive) {
    if (!IsViewValid()) {
        return;
    }
    _view->SetIconHighlight(isActive);
    if (!isActive) {
        // A bot's gauge goes with its powers; the local player's stays.
        _view->SetEnabled(_isLocalPlayer);
    }
}

void PowersUIProgressController::OnGameStarted(GameMode /*mode*/) {
    if (IsViewValid() && _isLocalPlayer) {
        // Emptied before it is enabled. If the gauge was still charged, this call starts the
        // settling tweens, and the pop that SetEnabled begins then replaces the one on the same
        // node.
        _view->SetValue(0.f, /*instant=*/true);
        _view->SetEnabled(true);
    }
}

void PowersUIProgressController::OnGameFinished(GameMode /*mode*/) {
    if (IsViewValid() && _isLocalPlayer) {
        _view->SetEnabled(false);
    }
}

void PowersUIProgressController::OnPlayerVisibilityChanged(bool isHidden) {
    if (IsViewValid()) {
        // The signal says hidden, the view wants visible, hence the negation.
        _view->SetVisible(!isHidden);
    }
}

void PowersUIProgressController::OnSkinVisibilityChanged(bool isVisible) {
    // The local player's gauge stays whatever the skin does; the reskinned view doesn't check this
    // itself, so the filter has to be here.
    if (IsViewValid() && !_isLocalPlayer) {
        _view->SetSkinVisible(isVisible);
    }
}

void PowersUIProgressController::PauseAnimation() {
    if (IsViewValid()) {
        // Only the classic gauge acts on this, and only by changing its flag; the reskinned one
        // ignores the call.
        _view->OverrideChargedBool(false);
    }
}

void PowersUIProgressController::OnPlayerRespawned() {
    if (IsViewValid()) {
        // Undoes the hiding from before the respawn. A view under jump suppression refuses this
        // and comes back when the suppression ends.
        _view->SetVisible(true);
        _view->OverrideChargedBool(true);
    }
}

void PowersUIProgressController::SetMultiplierEnabled(bool isEnabled) {
    if (IsViewValid()) {
        _view->SetMultiplierEnabled(isEnabled);
    }
}

void PowersUIProgressController::SetVisible(bool isVisible) {
    if (IsViewValid()) {
        _view->SetVisible(isVisible);
    }
}

void PowersUIProgressController::SetCtaSuppressed(bool suppress) {
    if (IsViewValid()) {
        _view->SetCtaSuppressed(suppress);
    }
}

void PowersUIProgressController::SetJumpSuppressed(bool suppress) {
    if (IsViewValid()) {
        _view->SetJumpSuppressed(suppress);
    }
}

} // namespace Corvel
