/*
 * Ties a captured picture to the life of a popup: its Opening event starts a capture and its
 * Closing event drops the picture. A capture is a coroutine that hides the popup, waits for the
 * screen behind to finish opening, and then asks the service for the picture. If that succeeds,
 * the current screen and the navigation bar stop rendering. Capture, Release and OnDisable each
 * raise a generation number, by which a waiting run learns that it is out of date.
 */
#include "ui/framework/capture/UIPopupBackgroundBlit.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/render/Texture.h"
#include "ui/framework/UIController.h"
#include "ui/framework/capture/UIPopupBackgroundBlitService.h"
#include "ui/navbar/NavBarController.h"
#include "utils/ScopeExit.h"

namespace Corvel {

UIPopupBackgroundBlit& UIPopupBackgroundBlit::AddTo(UIPopupView& popup) {
    RectTransform& rect = RectTransform::Create(popup.Content(), "Background");
    rect.Stretch();
    Node& picture = rect.Owner();
    picture.SetAsFirstSibling();
    // It stands in for the screen at once, while the rest of the popup still fades in.
    picture.Add<CanvasGroup>().SetIgnoreParentGroups(true);
    return popup.Owner().Add<UIPopupBackgroundBlit>(popup, picture.Add<RawImage>());
}

UIPopupBackgroundBlit::UIPopupBackgroundBlit(UIPopupView& popup, RawImage& target) : _popup(popup), _target(target) {
    _captureHide.Initialize(popup.Owner());
}

void UIPopupBackgroundBlit::OnEnable() {
    _popup->Opening.Subscribe(this, &UIPopupBackgroundBlit::Capture);
    _popup->Closing.Subscribe(this, &UIPopupBackgroundBlit::Release);
}

void UIPopupBackgroundBlit::OnDisable() {
    ++_captureGeneration;
    // The popup may be destroyed before this component is disabled, which leaves the handle empty.
    if (_popup) {
        _popup->Opening.UnsubscribeAll(this);
        _popup->Closing.UnsubscribeAll(this);
    }
}

void UIPopupBackgroundBlit::SetHasCapture(bool hasCapture) {
    _hasCapture = hasCapture;
    _popup->SetBackgroundBlitCapture(hasCapture);
}

void UIPopupBackgroundBlit::Capture() {
    RunCapture(++_captureGeneration).Forget();
}

void UIPopupBackgroundBlit::Release() {
    ++_captureGeneration;
    _captureHide.Resume();
    if (_target) {
        _target->SetTexture(nullptr);
    }
    SetHasCapture(false);
}

Task<> UIPopupBackgroundBlit::RunCapture(int generation) {
    _captureHide.HideNewlyDrawn();
    // Runs on each way out of the coroutine, including the early return and an exception from a
    // cancelled wait, so the popup is not left hidden.
    const ScopeExit showPopup([this] { _captureHide.Resume(); });
    co_await WaitUntilBackgroundReady();
    if (generation != _captureGeneration) {
        co_return;
    }
    // Done once more because the popup went on opening during the wait and may have brought new
    // things into sight.
    _captureHide.HideNewlyDrawn();
    const auto service = ServiceController::TryGet<UIPopupBackgroundBlitService>();
    if (!service) {
        VandorLogger::LogWarning("UIPopupBackgroundBlit skipped capture on '" + Owner().Name() +
                                     "': service not registered.",
                                 LogCategory::UI);
    } else if (service->Capture(*this)) {
        // Must follow the capture: a screen that is already suspended would be missing from the
        // picture.
        SuspendViewsBehind();
    }
}

Task<> UIPopupBackgroundBlit::WaitUntilBackgroundReady() {
    if (const Handle<UIScreenView> screen = UIView::GetUIController()->CurrentScreen()) {
        screen->CompleteOpenVisuals();
        if (screen->IsOpening()) {
            // The handle is tested on each check, since the screen can be destroyed while this
            // waits.
            co_await Wait::While([screen] { return screen && screen->IsOpening(); }, LifetimeToken());
        }
    }
    co_await Wait::Yield(Phase::LateUpdate, LifetimeToken());
}

void UIPopupBackgroundBlit::SuspendViewsBehind() const {
    if (const Handle<UIScreenView> screen = UIView::GetUIController()->CurrentScreen(); screen && screen->IsOpen()) {
        screen->SuspendRendering(_popup.Get());
    }
    if (const auto navBar = UIController::GetNavBarController()) {
        navBar->SuspendRendering(_popup.Get());
    }
}

} // namespace Corvel
