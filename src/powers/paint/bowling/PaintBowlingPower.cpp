/*
 * Rolls a ball ahead of the owner and turns its path into paint. Initialisation builds the ball,
 * subscribes to its stop event and sets up the paint creator; activation only starts the roll. The
 * painting comes later, when the ball raises OnBallCollided and the handler passes the ball's node
 * and ribbon to the creator.
 */
#include "powers/paint/bowling/PaintBowlingPower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/paint/bowling/PaintBowlingPowerView.h"
#include "powers/paint/bowling/PaintBowlingPreviewEffectView.h"
#include "powers/paint/effects/PaintEffectView.h"

namespace Corvel {

PaintBowlingPowerViewConfig::PaintBowlingPowerViewConfig() {
    PowerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCircle;
    PowerPaintCreatorViewConfig.EffectViewPrefab = PaintBowlingEffectView::Build;
    PowerPaintCreatorViewConfig.previewEffectViewPrefab = PaintBowlingPreviewEffectView::Build;
    PaintBowlingView = PaintBowlingPowerView::Build;
}

// The result is a reference, so the fallback is a static: a local default would be gone by the
// time the caller read it.
const PaintBowlingPowerViewConfig& PaintBowlingPower::View() const {
    static const PaintBowlingPowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

void PaintBowlingPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const PaintBowlingPowerViewConfig& view = View();
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    // If the owner, the containers or the ball's template is absent, _view stays null, and
    // activation then returns before even the base class is told.
    if (owner && containers && view.PaintBowlingView) {
        _view = view.PaintBowlingView(containers->GetContainer(ContainerEnum::Player, owner->ID()));
        _view->Setup(owner, view.BallDistance, view.BallTime, view.TrailWidth);
        _view->OnBallCollided.Subscribe(this, &PaintBowlingPower::OnBallCollided);
    }
    _powerPaintCreator.Setup(*Character(), DeathReason::paint_bowling_power, Settings().PaintRadius, 0.f,
                             view.PowerPaintCreatorViewConfig, Handle<PowerBase>(*this));
    if (const Handle<PowerPreviewEffectView> preview = _powerPaintCreator.PreviewEffectView()) {
        if (const auto bowling = preview.As<PaintBowlingPreviewEffectView>()) {
            bowling->SetupSizes(view.TrailWidth, Settings().PaintRadius);
        }
        // It hangs under the scaled player, and measures out world units.
        if (const Handle<Player> player = owner.As<Player>()) {
            // The inverse cancels the parent's scale: under a player at scale 2, a local 0.5 comes
            // out as 1 in the world.
            preview->Owner().SetLocalScale(1.f / player->CurrentScale());
        }
    }
}

void PaintBowlingPower::OnChargeComplete() {
    // Passes the full roll, so the preview shows where an unhindered ball would end, not where an
    // obstacle may stop it.
    _powerPaintCreator.OnChargeComplete(View().BallDistance);
}

void PaintBowlingPower::OnPowerActivated(bool isActive) {
    if (!_view) {
        return;
    }
    TypedPowerBase::OnPowerActivated(isActive);
    if (const Handle<IPlayer> owner = Owner()) {
        _view->Activate(isActive, owner->Transform().Up());
    }
}

// Runs when the roll ends, which can be well after activation, so the owner is looked up and
// tested afresh.
void PaintBowlingPower::OnBallCollided(const std::vector<Vector2>& ribbon) {
    const Handle<IPlayer> owner = Owner();
    if (!owner || !_view) {
        return;
    }
    // Under the owner, whether or not the power paints one on activation.
    CreateSafeZone(nullptr);
    // The ball's node still stands where it stopped, since stopping hides only its graphics and
    // particles; the painting is placed by that node.
    _powerPaintCreator.CreatePaintZone(_view->Owner(), ribbon);
}

void PaintBowlingPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_view) {
        // The handler is detached while the ball still exists. Clearing the handle afterwards
        // makes a later activation or collision return early.
        _view->OnBallCollided.Unsubscribe(this, &PaintBowlingPower::OnBallCollided);
        Destroy(_view->Owner());
        _view = nullptr;
    }
    _powerPaintCreator.Dispose();
}

} // namespace Corvel
