/*
 * Carries a loading cover across scene changes and removes it when the game reports that it has
 * loaded.
 */
#include "ui/widgets/UILoadingScreenView.h"

#include "core/signals/EventBus.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

constexpr float FadeDelay = 0.1f;
constexpr float FadeSeconds = 0.25f;

} // namespace

void UILoadingScreenView::OnWake() {
    Scenes::KeepAcrossScenes(Owner());
    EventBus::GameLoaded.Subscribe(this, &UILoadingScreenView::OnGameLoaded);
}

void UILoadingScreenView::OnDestroy() {
    // For a node destroyed before the game has loaded.
    EventBus::GameLoaded.Unsubscribe(this, &UILoadingScreenView::OnGameLoaded);
}

void UILoadingScreenView::OnGameLoaded() {
    // The node lives on for about 0.35 seconds of delay and fade, and a second signal in that time
    // must not start another fade.
    EventBus::GameLoaded.Unsubscribe(this, &UILoadingScreenView::OnGameLoaded);
    if (_background) {
        _background->SetActive(false);
    }
    if (!_loadingCanvasGroup) {
        // With nothing to fade, the node goes at once.
        Destroy(Owner());
        return;
    }
    // The game is there to be played while the cover fades.
    _loadingCanvasGroup->SetBlocksRaycasts(false);
    Tween::Fade(*_loadingCanvasGroup, 0.f, FadeSeconds).Ease(Ease::Linear).Delay(FadeDelay).OnComplete(this, [this] {
        Destroy(Owner());
    });
}

} // namespace Corvel
