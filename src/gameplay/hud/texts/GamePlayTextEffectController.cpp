/*
 * Lets an announcement through or turns it away, then hands it to the view that animates it.
 * Before showing one, it hides the floating texts if they use the top position. The start of a
 * game in any mode puts the announcement back at its default place.
 */
#include "gameplay/hud/texts/GamePlayTextEffectController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/GamePlayTextEffectView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<GamePlayTextEffectController> GamePlayTextEffectController::Build(Node& parent) {
    const auto root = Kit::Group(parent, "TextEffects").Lift(UISortingOrder::ScreensOverlay);
    auto& controller = root.Add<GamePlayTextEffectController>();
    controller._view = GamePlayTextEffectView::Build(root);
    return controller;
}

void GamePlayTextEffectController::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this,
                                            [this](GameMode) { _view->SetContentPosition(_view->DefaultPosition()); });
}

void GamePlayTextEffectController::ShowTextEffect(const GamePlayTextEffectModel& model, Action onComplete) {
    // Only an interruptible request against a running uninterruptible one is refused. Two
    // uninterruptible ones replace each other. The stored flag counts only while something is
    // showing, so it needs no reset at the end.
    if (IsShowing() && !_isCurrentInterruptable && model.IsInterruptable) {
        // A refused caller may be waiting for this callback to go on.
        if (onComplete) {
            onComplete();
        }
        return;
    }
    if (const auto texts = ServiceController::TryGet<FlyingTextController>();
        texts && texts->IsFlyingTextTopPosition()) {
        texts->ForceHideAll(/*includeZoneToasts=*/!FeatureManager::Configuration().ClosedLoopsMessages.IsEnabled());
    }
    _isCurrentInterruptable = model.IsInterruptable;
    _view->ShowTextEffect(model, std::move(onComplete));
}

void GamePlayTextEffectController::ForceStop() const {
    _view->ForceStop();
}

bool GamePlayTextEffectController::IsShowing() const {
    return _view->IsShowing();
}

} // namespace Corvel
