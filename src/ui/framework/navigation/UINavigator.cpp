/*
 * Opens a view in two halves: a wait while it loads, then a commit step that changes what is on
 * screen without waiting. Both kinds of open pass through AcquireAndCommitAsync, which runs the
 * commit step only if the open still counts after the wait. Screen opens raise _screenRevision,
 * and a pending open that began under an older number comes to nothing. The screen gate turns
 * popups away while a screen loads, and _popupOpening turns away a second popup. Closing a view
 * can call back into this class, so the view is taken out of _currentScreen or _popupStack before
 * it is closed.
 */
#include "ui/framework/navigation/UINavigator.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Log.h"
#include "sdk/QuorvinTallix.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIScreenView.h"
#include "ui/navbar/NavBarController.h"
#include "utils/ScopeExit.h"

namespace Corvel {

namespace {

void WarnAlreadyOpen(const UIViewId& type) {
    VandorLogger::LogWarning(
        fmt::format("Open {} ignored: view is already open. Close and reopen it to refresh.", type.Name()),
        LogCategory::UI);
}

void Prepare(UIView& view, const UIOpenRequest& request) {
    view.PreInitialize();
    view.InitializeWith(request.Data);
}

void OpenInFront(UIView& view, const UIOpenRequest& request) {
    view.Owner().SetAsLastSibling();
    view.OpenInternal(request.UseTransition, request.TransitionOverride, request.TransitionParams);
}

/// One feature's failing subscriber must not leave the interface half way through a step.
template <class View>
void RaiseSafely(const Event<Handle<View>>& event, const Handle<View>& view) {
    try {
        event.Raise(view);
    } catch (...) {
        VandorLogger::LogException(std::current_exception(), LogCategory::UI);
    }
}

} // namespace

UINavigator::UINavigator(Ref<UIViewRegistry> registry, Ref<UIViewStore> store, Ref<UINavigationScope> scope,
                         Handle<NavBarController> navBar)
    : _registry(std::move(registry)),
      _store(std::move(store)),
      _scope(std::move(scope)),
      _navBarController(std::move(navBar)) {}

Handle<UIPopupView> UINavigator::CurrentPopup() const {
    // Searches from the top and skips empty handles, so a popup destroyed from outside does not
    // hide the live one below it.
    const auto top = std::find_if(_popupStack.rbegin(), _popupStack.rend(), [](const auto& popup) { return !!popup; });
    return top == _popupStack.rend() ? nullptr : *top;
}

std::optional<UIViewResolution> UINavigator::TryResolve(const UIViewId& type) const {
    if (!IsActive()) {
        return std::nullopt;
    }
    auto resolution = _registry->TryResolve(type);
    if (!resolution) {
        VandorLogger::LogError("No configuration found for view " + type.Name(), LogCategory::UI);
    }
    return resolution;
}

std::optional<UIViewResolution> UINavigator::TryResolveForOpen(const UIOpenRequest& request) const {
    try {
        auto resolution = TryResolve(request.Type);
        // An open is refused here if the type has no configuration, is unavailable, or comes from
        // Home during a match.
        if (resolution && UIViewRegistry::IsAvailable(*resolution->Definition.Config) &&
            !_scope->ShouldReject(request.Origin)) {
            return resolution;
        }
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Failed to resolve UI view {}: {}", request.Type.Name(), error.what()),
                               LogCategory::UI);
    }
    return std::nullopt;
}

Task<Handle<UIView>> UINavigator::LoadAsync(UIViewId type, CancellationToken token) {
    const auto resolution = TryResolve(type);
    // Only loads: it takes no gate and changes nothing on screen, so it can overlap with opens.
    return resolution ? _store->LoadAsync(*resolution).WithCancellation(token) : FromResult(Handle<UIView>());
}

Task<Handle<UIView>> UINavigator::AcquireAndCommitAsync(UIOpenRequest request, UIViewResolution resolution,
                                                        int revision, CommitStep commit, CancellationToken token) {
    // The open is given up when the caller cancels, when a match starts and the request came from
    // Home, or when the navigator is disposed.
    const auto flow = CancellationSource::Linked({token, _scope->TokenFor(request.Origin), _disposeSource.Token()});
    try {
        const UIViewStore::CandidatePtr candidate = co_await _store->AcquireAsync(resolution, flow.Token());
        // A cancellation may arrive just as the load completes, so the token is looked at again
        // before anything is committed.
        flow.Token().ThrowIfCancelled();
        // Things may have changed during the wait. If screen A got ticket 1 and screen B then took
        // ticket 2, A finds 1 != 2 and returns no view, even if it loaded first.
        if (candidate && revision == _screenRevision && !_scope->ShouldReject(request.Origin)) {
            co_return (this->*commit)(request, *candidate, revision);
        }
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Failed to open {}: {}", request.Type.Name(), error.what()),
                               LogCategory::UI);
    }
    co_return nullptr;
}

Task<Handle<UIView>> UINavigator::OpenScreenAsync(UIOpenRequest request, CancellationToken token) {
    const auto resolution = TryResolveForOpen(request);
    if (!resolution) {
        co_return nullptr;
    }
    // Raised before the load starts, which at once outdates screens and popups that are still
    // loading.
    const int ticket = ++_screenRevision;
    // Set up before the gate is taken, so that the gate is freed even if taking it throws.
    const ScopeExit freeGate([this, ticket] { ReleaseScreenGate(ticket); });
    AcquireScreenGate(ticket, request.Type);
    co_return co_await AcquireAndCommitAsync(request, *resolution, ticket, &UINavigator::CommitAndOpenScreen, token);
}

void UINavigator::AcquireScreenGate(int ticket, const UIViewId& openingType) {
    _screenGateTicket = ticket;
    // A popup still loading has just been outdated by the new revision, so its claim must not
    // block popups asked for after this screen.
    _popupOpening = false;
    if (!CurrentPopup()) {
        return;
    }
    CloseAllPopupsExcept(nullptr, /*useTransition=*/false, openingType);
    if (_currentScreen) {
        // The old screen stays current until the new one has loaded, and with its popups gone it
        // is in front again. A failure in it must not stop the open.
        Log::Guard([this] { _currentScreen->GainFocus(); });
    }
}

void UINavigator::ReleaseScreenGate(int ticket) {
    // An outdated open leaves the gate alone: ticket 1 ending while ticket 2 holds the gate
    // changes nothing.
    if (_screenGateTicket == ticket) {
        _screenGateTicket = 0;
    }
}

Handle<UIView> UINavigator::CommitAndOpenScreen(const UIOpenRequest& request, UIViewStore::Candidate& candidate,
                                                int ticket) {
    const Handle<UIScreenView> screen = _store->Commit(candidate).As<UIScreenView>();
    if (!screen) {
        return nullptr;
    }
    // The store may return the instance that is already showing. Going on would close that screen
    // and reopen it.
    if (screen == _currentScreen) {
        WarnAlreadyOpen(request.Type);
        return screen;
    }
    // Comes before the old screen is closed, so if the new one throws here, the old one is still
    // up and the navigation bar is unchanged.
    Prepare(*screen, request);
    if (request.HandleNavBar && _navBarController) {
        UpdateNavBar(request.Type);
    }
    CloseCurrentScreen(request.TransitionParams);
    // Freed before the screen opens, so that the screen itself or a ScreenOpened subscriber can
    // open a popup.
    ReleaseScreenGate(ticket);
    _currentScreen = screen;
    // It may have slid out last time, and only a slide would bring it back.
    RectTransform::Of(screen->Owner()).SetAnchoredPosition(Vector2(0.f));
    OpenInFront(*screen, request);
    RaiseSafely(ScreenOpened, screen);
    screen->GainFocus();
    return screen;
}

void UINavigator::UpdateNavBar(const UIViewId& screenType) const {
    // The caller has checked that the navigation bar exists.
    if (_navBarController->IsNavBarScreen(screenType)) {
        _navBarController->Show();
        _navBarController->SetTabActive(screenType);
    } else {
        _navBarController->Hide();
    }
}

void UINavigator::CloseTopScreen() {
    CloseCurrentScreen(nullptr);
}

void UINavigator::CloseCurrentScreen(const UITransitionParamsPtr& params) {
    // Cleared first, so a call back in during the close finds no current screen and cannot close
    // this one twice.
    if (const Handle<UIScreenView> screen = std::exchange(_currentScreen, nullptr)) {
        screen->CloseInternal(/*useTransition=*/true, params);
        RaiseSafely(ScreenClosed, screen);
    }
}

Task<Handle<UIView>> UINavigator::OpenPopupAsync(UIOpenRequest request, CancellationToken token) {
    const auto resolution = TryResolveForOpen(request);
    if (!resolution || !TryBeginPopupOpen(request.Type)) {
        co_return nullptr;
    }
    // Popup opens remember the revision without raising it. If it is still 3 at the end, the flag
    // is this popup's and is cleared. If a screen made it 4, the flag was reset then, and a true
    // value now belongs to a later popup and is kept.
    const int revision = _screenRevision;
    // After a screen open in between, the flag may belong to a newer popup.
    const ScopeExit endOpen([this, revision] { _popupOpening = _popupOpening && revision != _screenRevision; });
    co_return co_await AcquireAndCommitAsync(request, *resolution, revision, &UINavigator::CommitAndOpenPopup, token);
}

bool UINavigator::TryBeginPopupOpen(const UIViewId& type) {
    // Checked before the flag is touched, so a popup refused here does not leave _popupOpening
    // set.
    if (_screenGateTicket != 0) {
        VandorLogger::LogWarning(fmt::format("OpenPopup {} rejected: screen navigation in progress", type.Name()),
                                 LogCategory::UI);
        return false;
    }
    if (std::exchange(_popupOpening, true)) {
        VandorLogger::LogError("OpenPopup already in progress try to open:" + type.Name(), LogCategory::UI);
        return false;
    }
    return true;
}

Handle<UIView> UINavigator::CommitAndOpenPopup(const UIOpenRequest& request, UIViewStore::Candidate& candidate, int) {
    const Handle<UIPopupView> offered = candidate.View.As<UIPopupView>();
    // A stacked open of a popup that lies beneath another is refused before the commit, since the
    // same instance cannot be on the stack twice. If it is already on top, the open goes on and
    // returns it.
    if (!offered || (request.Stack && IsOnStack(offered) && offered != CurrentPopup())) {
        return nullptr;
    }
    const Handle<UIPopupView> popup = _store->Commit(candidate).As<UIPopupView>();
    if (!popup) {
        return nullptr;
    }
    // Read before the stack changes, because it decides whether the popup is prepared, pushed and
    // opened below.
    const bool isAlreadyOpen = IsOnStack(popup);
    if (isAlreadyOpen) {
        WarnAlreadyOpen(request.Type);
    } else {
        Prepare(*popup, request);
        popup->SetComesUnbidden(request.Unbidden);
    }
    if (!request.Stack) {
        CloseAllPopupsExcept(popup, /*useTransition=*/true, request.Type);
    } else if (const Handle<UIPopupView> beneath = CurrentPopup()) {
        // Only the top popup takes input. When the popup asked for is itself on top, the line
        // after this branch turns it back on.
        beneath->GetCanvasGroup().SetInteractable(false);
    }
    popup->GetCanvasGroup().SetInteractable(true);
    if (isAlreadyOpen) {
        return popup;
    }
    // Pushed before it opens, so that a popup which closes itself while opening is found by
    // ClosePopup.
    _popupStack.push_back(popup);
    OpenInFront(*popup, request);
    // It may have closed itself as it opened.
    if (IsOnStack(popup)) {
        TrySuspendViewsBehindPopup(*popup);
    }
    RaiseSafely(PopupOpened, popup);
    return popup;
}

bool UINavigator::IsOnStack(const Handle<UIPopupView>& popup) const {
    return popup && std::find(_popupStack.begin(), _popupStack.end(), popup) != _popupStack.end();
}

void UINavigator::CloseAllPopupsExcept(const Handle<UIPopupView>& except, bool useTransition,
                                       const UIViewId& openingType) {
    // A list of its own, since a subscriber may open a screen and so come back in here.
    const bool keepsOne = IsOnStack(except);
    auto closing = std::exchange(_popupStack, {});
    if (keepsOne) {
        std::erase(closing, except);
        _popupStack.push_back(except);
    }
    // Runs once the stack holds just the popup that is kept, if there is one, so the closing
    // popups no longer hold back the views behind.
    RestoreViewsBehindPopupIfUnused();
    // Closes from the top down.
    std::ranges::reverse(closing);
    for (const Handle<UIPopupView>& popup : closing) {
        if (popup) {
            LogForcedPopupClose(popup->Type(), openingType);
            // One that lay beneath another had its input turned off, and must not keep that state
            // if its instance is opened again.
            popup->GetCanvasGroup().SetInteractable(true);
            popup->CloseInternal(useTransition);
            // Subscribers hear of a forced close through this event; PopupClosed is not raised for
            // it.
            Log::Guard([&] { PopupForciblyClosed.Raise(popup); });
        }
    }
}

void UINavigator::LogForcedPopupClose(const UIViewId& closedType, const UIViewId& openingType) const {
    const auto resolution = _registry->TryResolve(closedType);
    if (resolution && resolution->Definition.Config->LogWhenForciblyClosed) {
        Sdk::QuorvinTallix::LogCrashReportingMessage(
            fmt::format("{} view forcibly closed to open {}", closedType.Name(), openingType.Name()));
    }
}

// The handle is taken by value because a caller may pass an element of Popups(), which the erase
// below would overwrite.
void UINavigator::ClosePopup(Handle<UIPopupView> popup, bool notifyPopupClosed, bool useTransition) {
    // A popup that is no longer listed is ignored, so closing one twice does no harm.
    if (!IsOnStack(popup)) {
        return;
    }
    // Must be read before the erase, after which the popup can no longer be the current one.
    const bool wasTop = popup == CurrentPopup();
    std::erase(_popupStack, popup);
    RestoreViewsBehindPopupIfUnused();
    popup->CloseInternal(useTransition);
    if (notifyPopupClosed) {
        RaiseSafely(PopupClosed, popup);
    }
    if (!wasTop) {
        return;
    }
    // Asked afresh after the close and its event, since a subscriber may have changed the stack.
    if (const Handle<UIPopupView> next = CurrentPopup()) {
        next->GetCanvasGroup().SetInteractable(true);
    } else if (_currentScreen) {
        _currentScreen->GainFocus();
    }
}

void UINavigator::TrySuspendViewsBehindPopup(const UIPopupView& popup) {
    if (!popup.ShouldSuspendViewsBehind()) {
        return;
    }
    if (_currentScreen && _currentScreen->IsOpen()) {
        _currentScreen->SuspendRendering(&popup);
        // Remembered separately because the current screen may be replaced before the popup goes
        // away.
        _renderSuspendedScreen = _currentScreen;
    }
    if (_navBarController) {
        _navBarController->SuspendRendering(&popup);
    }
}

void UINavigator::RestoreViewsBehindPopupIfUnused() {
    // One remaining popup that needs the views behind it suspended is enough to keep them so.
    if (std::ranges::any_of(_popupStack,
                            [](const auto& popup) { return popup && popup->ShouldSuspendViewsBehind(); })) {
        return;
    }
    Handle<UIScreenView> screen = std::exchange(_renderSuspendedScreen, nullptr);
    // Covers a screen suspended without being remembered here, as UIPopupBackgroundBlit does after
    // its capture.
    if (!screen && _currentScreen && _currentScreen->IsRenderingSuspended()) {
        screen = _currentScreen;
    }
    if (screen && screen->IsOpen()) {
        screen->ResumeRendering();
    } else if (screen) {
        // A screen that is no longer open gets back just its own backgrounds, not its full
        // rendering.
        screen->ResumeOwnedBackgrounds();
    }
    if (_navBarController) {
        _navBarController->ResumeRendering();
    }
}

void UINavigator::Dispose() {
    if (!IsActive()) {
        return;
    }
    // Cancels opens that are still loading and makes IsActive() false, so a second Dispose returns
    // early and later opens are refused.
    _disposeSource.Cancel();
    _currentScreen.Reset();
    _screenGateTicket = 0;
    // The popups are forgotten, not closed, and no event is raised for them.
    _popupStack.clear();
    _popupOpening = false;
    if (!ServiceController::IsApplicationQuitting()) {
        // With the stack empty nothing holds the suspension, so the remembered screen and the
        // navigation bar are restored. This is skipped while the application quits.
        RestoreViewsBehindPopupIfUnused();
    }
}

} // namespace Corvel
