/*
 * Runs three effects off one activation: the camera's zoom, a glow over the screen and a node
 * attached to the owner. The first two are for the local player, while the node is made for bots
 * as well. Whether the node shows is decided by _visibility, which is told of the power's state
 * and the player's and calls back into UpdateEffect. The glow waits for the game screen to open,
 * so it may arrive after the power has started and then has to catch up.
 */
#include "powers/vision/BetterVisionPower.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/vision/BetterVisionScreenView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

std::string BetterVisionPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(ZoomOut, "0.##");
}

bool BetterVisionPower::IsEffectShown() const {
    // Still true during the closing shrink, when _effectShown is already false, because the node
    // is deactivated only once that tween completes.
    return _betterVisionVFX && _betterVisionVFX->ActiveSelf();
}

void BetterVisionPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const BetterVisionPowerViewConfig* view = ViewConfig();
    if (!owner) {
        return;
    }
    // An effect that already exists is kept, so initializing again doesn't attach a second one.
    if (view && !_betterVisionVFX) {
        if (Node* effect = InstantiatePowerTemplate(view->betterVisionVFXPrefab, owner->Transform())) {
            _betterVisionVFX = *effect;
            effect->SetActive(false);
            effect->SetLocalPosition({0.f, 0.f, VfxHeight});
        }
    }
    if (owner->IsLocalPlayer()) {
        if (const auto ui = ServiceController::TryGet<UIController>()) {
            ui->WhenScreenOpen<GameScreenView>(
                LifetimeToken(), [this](const Handle<GameScreenView>& screen) { CreateScreenView(screen); });
        }
    }
    _visibility.Bind(*owner, *this, [this] { UpdateEffect(); });
}

void BetterVisionPower::CreateScreenView(const Handle<GameScreenView>& gameScreen) {
    const BetterVisionPowerViewConfig* view = ViewConfig();
    // The test of _screenView keeps a repeated call from laying a second glow over the first.
    if (!gameScreen || !view || _screenView) {
        return;
    }
    if (Node* node = InstantiatePowerTemplate(view->screenViewPrefab, gameScreen->ScreenRect().Owner())) {
        _screenView = node->Get<BetterVisionScreenView>();
        node->SetAsFirstSibling();
        // OnPowerActivated had no view to start if the power began before the screen opened, so
        // the glow is started here.
        if (_screenView && IsActive()) {
            _screenView->Activate(true);
        }
    }
}

void BetterVisionPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    UpdateVision(isActive);
    if (_screenView) {
        _screenView->Activate(isActive);
    }
    _visibility.SetPowerVisible(isActive);
}

void BetterVisionPower::UpdateVision(bool isActive) const {
    const auto match = ServiceController::TryGet<GameplayController>();
    const Handle<IPlayer> owner = Owner();
    if (!match || !Character() || !owner || !owner->IsLocalPlayer()) {
        return;
    }
    const float duration = ViewConfig() ? ViewConfig()->transitionDuration : 0.4f;
    // An empty value ends the zoom, rather than a factor of 1. The same duration serves both
    // directions.
    match->EnhanceVision(isActive ? std::optional<float>(Settings().ZoomOut) : std::nullopt, duration);
}

void BetterVisionPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    _visibility.ApplyPlayerVisible();
}

void BetterVisionPower::UpdateEffect() {
    const bool visible = _visibility.Visible();
    // Calls that change nothing stop here; otherwise a repeated hide would restart the shrink from
    // its current size.
    if (!_betterVisionVFX || visible == _effectShown) {
        return;
    }
    _effectShown = visible;
    Node& effect = *_betterVisionVFX;
    // A shrink may still be running when the effect is shown again. Left alive, it would go on
    // scaling the node down and then deactivate it.
    Tween::KillAll(effect);
    if (visible) {
        effect.SetLocalScale(Vector3(ViewConfig() ? ViewConfig()->vfxScale : 1.f));
        effect.SetActive(true);
        return;
    }
    Tween::Scale(effect, 0.f, HideSeconds).OnComplete(this, [this] {
        if (_betterVisionVFX) {
            _betterVisionVFX->SetActive(false);
        }
    });
}

void BetterVisionPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (const Handle<IPlayer> owner = Owner()) {
        _visibility.Unbind(*owner, *this);
    }
    if (_betterVisionVFX) {
        Destroy(*_betterVisionVFX);
    }
    if (_screenView) {
        Destroy(_screenView->Owner());
    }
}

} // namespace Corvel
