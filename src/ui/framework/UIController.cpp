/*
 * Fronts the navigator, the view registry and the view store, which it creates when the service is
 * initialized. Requests to open or close go to the navigator, whose events come back and are
 * raised again as the controller's own. An opened screen also releases the callbacks that waited
 * for it. Each late update decides whether key presses are held back while views change. Starting
 * and finishing a game moves the navigation scope between gameplay and hub.
 */
#include "ui/framework/UIController.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "ui/framework/navigation/UINavigator.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {
namespace {

/// Longer than any view takes to ease in or out; a screen that loads for longer lets the keys go meanwhile.
constexpr float MostSecondsKeysWait = 1.5f;

} // namespace

void UIController::OnServiceInitialize() {
    // A repeated call keeps the first navigator, so nothing is subscribed twice.
    if (_navigator) {
        return;
    }
    if (IsDisposed()) {
        throw MissingObjectError("Cannot access a disposed object: UIController");
    }
    // The order matters: the store takes the registry, and the navigator takes all three.
    _navigationScope = MakeRef<UINavigationScope>();
    _viewRegistry = MakeRef<UIViewRegistry>(_configuration);
    _viewStore = MakeRef<UIViewStore>(_viewRegistry, _layers);
    _navigator = MakeRef<UINavigator>(_viewRegistry, _viewStore, _navigationScope, GetNavBarController());

    _navigator->ScreenOpened.Subscribe(this, &UIController::OnScreenOpened);
    _navigator->ScreenClosed.Subscribe(this, [this](const auto& screen) { ScreenClosed.Raise(screen); });
    _navigator->PopupOpened.Subscribe(this, [this](const auto& popup) { PopupOpened.Raise(popup); });
    _navigator->PopupClosed.Subscribe(this, [this](const auto& popup) { PopupClosed.Raise(popup); });
    _navigator->PopupForciblyClosed.Subscribe(this, [this](const auto& popup) { PopupForciblyClosed.Raise(popup); });
    // These two events do not belong to the navigator, so OnDispose unsubscribes from them itself.
    EventBus::GameStartedAllModes.Subscribe(this, &UIController::EnterGameplay);
    EventBus::GameFinishedAllModes.Subscribe(this, &UIController::ExitGameplay);
}

void UIController::OnLateUpdate() {
    const bool isBetweenViews = IsOpeningAView() || _raycastBlocker->IsBlockingFor(RaycastBlockSource::ViewTransition);
    const Handle<UIScreenView> screen = CurrentScreen();
    // A screen steered with keys loses this exemption while a popup is open or opening over it,
    // since the keys are then meant for the popup.
    const bool steers =
        screen && screen->SteersWithKeys() && !CurrentPopup() && _navigator && !_navigator->IsOpeningAPopup();
    const float now = Time::UnscaledNow();
    // The start time is set once per wait and cleared only when the wait ends. If a view starts to
    // come at second 10, keys are held until 11.5 and then let through, even if it is still
    // loading; the limit does not start over.
    if (!isBetweenViews || steers) {
        _keysWaitSince.reset();
    } else if (!_keysWaitSince) {
        _keysWaitSince = now;
    }
    // A view that takes long to come, as a screen that loads, has the keys that came meanwhile all the same.
    Input::SetKeysWait(_keysWaitSince && now - *_keysWaitSince < MostSecondsKeysWait);
}

// An interface that no longer updates holds back no key.
void UIController::OnDisable() {
    _keysWaitSince.reset();
    Input::SetKeysWait(false);
}

void UIController::OnDispose() {
    // The hold is a global input setting and would otherwise outlast this object.
    Input::SetKeysWait(false);
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    _screenOpenWaiters.clear();
    // The navigator is missing if the service was never initialized, and then there is no scope or
    // store to clean up either.
    if (_navigator) {
        _navigator->Dispose();
        _navigationScope->Dispose();
        _viewStore->Clear();
    }
}

void UIController::EnterGameplay(GameMode) {
    _navigationScope->EnterGameplay();
}

void UIController::ExitGameplay(GameMode) {
    _navigationScope->EnterHub();
}

void UIController::OnScreenOpened(const Handle<UIScreenView>& screen) {
    // The scope changes before the event is raised, so subscribers and waiters already find it in
    // the hub.
    if (screen.As<IHubRootScreen>()) {
        _navigationScope->EnterHub();
    }
    ScreenOpened.Raise(screen);
    ReleaseWaiters(screen);
}

void UIController::WhenScreenOpen(CancellationToken token, ScreenTest accepts, ScreenCallback callback) {
    if (token.IsCancelled() || IsDisposed()) {
        return;
    }
    // A screen that already fits is answered at once, within this call, and no waiter is stored.
    if (const Handle<UIScreenView> screen = CurrentScreen(); accepts(screen)) {
        callback(screen);
        return;
    }
    const std::uint64_t id = ++_lastWaiterId;
    ScreenOpenWaiter& waiter =
        _screenOpenWaiters.emplace_back(ScreenOpenWaiter{id, token, accepts, std::move(callback)});
    // The waiter is found by its id, because its position in the vector changes as others are
    // added and removed. If it has already been released, nothing matches and nothing is erased.
    waiter.Stop = token.Register(WhileAlive(this, [this, id] {
        std::erase_if(_screenOpenWaiters, [id](const ScreenOpenWaiter& each) { return each.Id == id; });
    }));
}

void UIController::ReleaseWaiters(const Handle<UIScreenView>& screen) {
    // The list is emptied first, so a callback may call WhenScreenOpen again without disturbing
    // this loop. Waiters that do not fit the screen go back with their ids, so their cancellation
    // still finds them.
    for (ScreenOpenWaiter& waiter : std::exchange(_screenOpenWaiters, {})) {
        // An earlier callback in this loop may have cancelled this token. The waiter is out of the
        // member list by then, so its registration could not drop it.
        if (waiter.Token.IsCancelled()) {
            continue;
        }
        if (!waiter.Accepts(screen)) {
            _screenOpenWaiters.push_back(std::move(waiter));
            continue;
        }
        // One failing callback is logged and does not keep the remaining waiters from being
        // served.
        try {
            waiter.Callback(screen);
        } catch (...) {
            VandorLogger::LogException(std::current_exception(), LogCategory::UI);
        }
    }
}

float UIController::ScaleFactor() const {
    return _canvas->ScaleFactor();
}

Handle<Node> UIController::LayerRoot(UIViewLayerType layer) const {
    const auto found = std::ranges::find(_layers, layer, &UIViewLayer::Type);
    // A layer that was not set up gives an empty handle, so callers have to check.
    return found == _layers.end() ? nullptr : found->Root;
}

Handle<NavBarController> UIController::GetNavBarController() {
    return ServiceController::TryGet<NavBarController>();
}

UILease UIController::OpenUnbidden() {
    // A count, not a flag, because leases may overlap: with two held, giving one back leaves 1,
    // and popups are still marked as unbidden.
    ++_unbiddenOpens;
    return UILease(WhileAlive(this, [this] { --_unbiddenOpens; }));
}

Task<Handle<UIView>> UIController::OpenScreen(UIOpenRequest request, CancellationToken token) {
    return _navigator->OpenScreenAsync(std::move(request), std::move(token));
}

Task<Handle<UIView>> UIController::OpenPopup(UIOpenRequest request, CancellationToken token) {
    // Adds to the request's own mark and never removes it. The count is read when the call is
    // made, so a lease given back later does not change this request.
    request.Unbidden |= _unbiddenOpens > 0;
    return _navigator->OpenPopupAsync(std::move(request), std::move(token));
}

void UIController::ClosePopup(const Handle<UIPopupView>& popup, bool notifyPopupClosed, bool useTransition) {
    _navigator->ClosePopup(popup, notifyPopupClosed, useTransition);
}

void UIController::ClosePopupOfType(const UIViewId& type, bool notifyPopupClosed, bool useTransition,
                                    bool suppressWarnings) {
    const Handle<UIPopupView> top = CurrentPopup();
    // Only the top popup is compared. One of this type further down stays open, and the call
    // merely warns, unless warnings are suppressed.
    if (top && top->Type() == type) {
        ClosePopup(top, notifyPopupClosed, useTransition);
    } else if (!suppressWarnings) {
        VandorLogger::LogWarning(fmt::format("Trying to close popup of type {}, but current popup is {}.", type.Name(),
                                             top ? top->Type().Name() : "null"),
                                 LogCategory::UI);
    }
}

void UIController::CloseTopScreen() {
    _navigator->CloseTopScreen();
}

Handle<UIScreenView> UIController::CurrentScreen() const {
    // Until the service is initialized there is no navigator, and this answers as if no screen
    // were open.
    return _navigator ? _navigator->CurrentScreen() : nullptr;
}

Handle<UIPopupView> UIController::CurrentPopup() const {
    return _navigator ? _navigator->CurrentPopup() : nullptr;
}

bool UIController::IsOpeningAView() const {
    return _navigator && _navigator->IsOpeningAView();
}

bool UIController::PopupSuppressesLiveNotifications() const {
    return std::ranges::any_of(OpenPopups(), [](const auto& popup) { return popup->SuppressLiveNotifications(); });
}

std::vector<Handle<UIPopupView>> UIController::OpenPopups() const {
    std::vector<Handle<UIPopupView>> popups;
    if (_navigator) {
        // Empty handles and disposed popups are left out, so callers can use each result without
        // checking it. The order of the navigator's list is kept, which TryGetOpenPopup relies on
        // to search from the top.
        std::ranges::copy_if(_navigator->Popups(), std::back_inserter(popups),
                             [](const auto& popup) { return popup && !popup->IsDisposed(); });
    }
    return popups;
}

bool UIController::HasView(const UIViewId& type) const {
    return _configuration->TryGetDefinition(type).has_value();
}

Handle<UIView> UIController::StoredView(const UIViewId& type) const {
    // The store is searched by the key that the registry resolves, not by the type, so a type that
    // does not resolve has no stored view.
    const auto resolution = _navigator ? _viewRegistry->TryResolve(type) : std::nullopt;
    return resolution ? _viewStore->TryGet(resolution->Key) : nullptr;
}

bool UIController::CachedScreen(const UIViewId& type) const {
    return !!StoredView(type).As<UIScreenView>();
}

bool UIController::CachedPopup(const UIViewId& type) const {
    return !!StoredView(type).As<UIPopupView>();
}

bool UIController::HasPendingLoad(const UIViewId& type) const {
    const auto resolution = _navigator ? _viewRegistry->TryResolve(type) : std::nullopt;
    return resolution && _viewStore->HasPendingLoad(resolution->Key);
}

bool UIController::IsScreenAvailable(const UIViewId& type) const {
    return IsViewAvailable(_configuration->GetScreenViewConfig(type));
}

bool UIController::IsViewAvailable(const UIViewConfig& config) {
    return UIViewRegistry::IsAvailable(config);
}

std::vector<UIViewDefinition> UIController::GetViewDefinitions(UIViewType viewType) const {
    return _viewRegistry->All(viewType);
}

Task<> UIController::PrewarmAsync(UIViewId type, CancellationToken token) {
    // Both arguments are taken by value, so they live in the coroutine while it is suspended,
    // whatever the caller does with its own.
    co_await _navigator->LoadAsync(std::move(type), std::move(token));
}

} // namespace Corvel
