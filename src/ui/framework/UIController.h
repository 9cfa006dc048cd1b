#pragma once

#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "ui/framework/UIOpenRequest.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIRaycastBlocker.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

class Camera;
class NavBarController;
class UIConfiguration;
class UINavigationScope;
class UINavigator;
class UIViewRegistry;
class UIViewStore;
struct UIViewConfig;
struct UIViewDefinition;

template <class T>
concept UIViewWithData = requires { typename T::DataType; };

/// The one way to the game's screens and popups. See docs/ui.md.
class UIController final : public AsyncBehaviour, public IService {
public:
    /// The root canvas with its layers. Without a camera it lies over everything.
    static Ref<UIController> Build(Node& parent, std::shared_ptr<const UIConfiguration> configuration,
                                   Handle<Camera> camera = {});

    // Each is raised as the view starts to open or to close.
    Event<Handle<UIScreenView>> ScreenOpened;
    Event<Handle<UIScreenView>> ScreenClosed;
    Event<Handle<UIPopupView>> PopupOpened;
    Event<Handle<UIPopupView>> PopupClosed;
    /// In place of `PopupClosed`, when a screen or another popup pushed it out.
    Event<Handle<UIPopupView>> PopupForciblyClosed;

    void OnServiceInitialize() override;

    const UIConfiguration& Configuration() const { return *_configuration; }
    float ScaleFactor() const;
    /// For what belongs on a layer without being a view, such as the currency header.
    Handle<Node> LayerRoot(UIViewLayerType layer) const;
    static Handle<NavBarController> GetNavBarController();

    // An open that is refused, superseded or fails answers no view; only a cancellation is thrown.
    template <class T>
        requires(!UIViewWithData<T>)
    Task<Handle<T>> OpenScreen(CancellationToken token, UIOpenOptions options = {}) {
        return As<T>(OpenScreen({std::move(options), UIViewId::Of<T>()}, std::move(token)));
    }

    template <UIViewWithData T>
    Task<Handle<T>> OpenScreen(CancellationToken token, typename T::DataType data, UIOpenOptions options = {}) {
        return As<T>(OpenScreen({std::move(options), UIViewId::Of<T>(), Box(std::move(data))}, std::move(token)));
    }

    template <class T>
        requires(!UIViewWithData<T>)
    Task<Handle<T>> OpenPopup(CancellationToken token, UIOpenOptions options = {}) {
        return As<T>(OpenPopup({std::move(options), UIViewId::Of<T>()}, std::move(token)));
    }

    template <UIViewWithData T>
    Task<Handle<T>> OpenPopup(CancellationToken token, typename T::DataType data, UIOpenOptions options = {}) {
        return As<T>(OpenPopup({std::move(options), UIViewId::Of<T>(), Box(std::move(data))}, std::move(token)));
    }

    Task<Handle<UIView>> OpenScreen(UIOpenRequest request, CancellationToken token);
    Task<Handle<UIView>> OpenPopup(UIOpenRequest request, CancellationToken token);

    /// While it is kept, the popups asked for come by themselves (`UIOpenOptions::Unbidden`), as those that home
    /// shows in turn when it is free.
    UILease OpenUnbidden();

    void ClosePopup(const Handle<UIPopupView>& popup, bool notifyPopupClosed = true, bool useTransition = true);

    /// Only if the top popup is exactly a T.
    template <class T>
    void ClosePopup(bool notifyPopupClosed = true, bool useTransition = true, bool suppressWarnings = false) {
        ClosePopupOfType(UIViewId::Of<T>(), notifyPopupClosed, useTransition, suppressWarnings);
    }

    void CloseCurrentPopup() { ClosePopup(CurrentPopup()); }
    void CloseTopScreen();

    Handle<UIScreenView> CurrentScreen() const;
    Handle<UIPopupView> CurrentPopup() const;
    /// A screen or a popup is on its way in, so that a popup asked for now would be refused.
    bool IsOpeningAView() const;
    /// No popup is open and no view is on its way in: a popup asked for now comes, and covers nothing of the player's.
    bool IsFreeForAPopup() const { return !CurrentPopup() && !IsOpeningAView(); }
    /// Bottom first.
    std::vector<Handle<UIPopupView>> OpenPopups() const;
    /// Whether an open popup keeps the in-app banners off the screen.
    bool PopupSuppressesLiveNotifications() const;

    /// Empty unless the current screen is a T.
    template <class T>
    Handle<T> TryGetCurrentScreen() const {
        const Handle<UIScreenView> screen = CurrentScreen();
        return screen && !screen->IsDisposed() ? screen.As<T>() : nullptr;
    }

    /// The topmost T.
    template <class T>
    Handle<T> TryGetOpenPopup() const {
        const std::vector<Handle<UIPopupView>> popups = OpenPopups();
        for (auto popup = popups.rbegin(); popup != popups.rend(); ++popup) {
            if (const Handle<T> match = popup->As<T>()) {
                return match;
            }
        }
        return nullptr;
    }

    /// Calls back once with a `Handle<T>`: now if one is current, else when one opens.
    template <class T, class Callback>
    void WhenScreenOpen(CancellationToken token, Callback callback) {
        const auto accepts = [](const Handle<UIScreenView>& screen) { return !!screen.As<T>(); };
        WhenScreenOpen(std::move(token), accepts,
                       [callback](const Handle<UIScreenView>& screen) mutable { callback(screen.As<T>()); });
    }

    bool HasView(const UIViewId& type) const;
    bool CachedScreen(const UIViewId& type) const;
    bool CachedPopup(const UIViewId& type) const;
    bool HasPendingLoad(const UIViewId& type) const;
    bool IsScreenCachedOrPending(const UIViewId& type) const { return CachedScreen(type) || HasPendingLoad(type); }
    bool IsPopupCachedOrPending(const UIViewId& type) const { return CachedPopup(type) || HasPendingLoad(type); }
    /// Throws for a type that is no configured screen.
    bool IsScreenAvailable(const UIViewId& type) const;
    static bool IsViewAvailable(const UIViewConfig& config);
    std::vector<UIViewDefinition> GetViewDefinitions(UIViewType viewType) const;

    template <class T>
    bool CachedScreen() const {
        return CachedScreen(UIViewId::Of<T>());
    }

    template <class T>
    bool CachedPopup() const {
        return CachedPopup(UIViewId::Of<T>());
    }

    template <class T>
    bool IsScreenAvailable() const {
        return IsScreenAvailable(UIViewId::Of<T>());
    }

    /// Loads and keeps a screen or a popup without opening it.
    Task<> PrewarmAsync(UIViewId type, CancellationToken token);

    /// The whole interface ignores the pointer while any of these is held.
    UILease AcquireRaycastLease(RaycastBlockSource source) { return _raycastBlocker->AcquireLease(source); }
    bool IsInputBlocked() const { return _raycastBlocker->IsBlocking(); }

private:
    using ScreenTest = bool (*)(const Handle<UIScreenView>&);
    using ScreenCallback = std::function<void(const Handle<UIScreenView>&)>;

    struct ScreenOpenWaiter {
        std::uint64_t Id = 0;
        CancellationToken Token;
        ScreenTest Accepts;
        ScreenCallback Callback;
        /// Drops the waiter, and what its callback holds, as soon as the token is cancelled.
        CancellationRegistration Stop;
    };

    template <class TData>
    static Ref<Object> Box(TData data) {
        return MakeRef<UIViewDataBox<TData>>(std::move(data));
    }

    template <class T>
    static Task<Handle<T>> As(Task<Handle<UIView>> open) {
        co_return (co_await open).template As<T>();
    }

    void OnDispose() override;
    /// Keys pressed while a view comes in or goes wait for the view after it, as a player who presses ahead expects,
    /// for a while at most; the arrows that steer a match are never held back.
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnScreenOpened(const Handle<UIScreenView>& screen);
    void EnterGameplay(GameMode mode);
    void ExitGameplay(GameMode mode);
    void WhenScreenOpen(CancellationToken token, ScreenTest accepts, ScreenCallback callback);
    void ReleaseWaiters(const Handle<UIScreenView>& screen);
    void ClosePopupOfType(const UIViewId& type, bool notifyPopupClosed, bool useTransition, bool suppressWarnings);
    Handle<UIView> StoredView(const UIViewId& type) const;

    Handle<Canvas> _canvas;
    std::shared_ptr<const UIConfiguration> _configuration;
    std::vector<UIViewLayer> _layers;
    Ref<UIRaycastBlocker> _raycastBlocker;
    Ref<UINavigationScope> _navigationScope;
    Ref<UIViewRegistry> _viewRegistry;
    Ref<UIViewStore> _viewStore;
    Ref<UINavigator> _navigator;
    std::vector<ScreenOpenWaiter> _screenOpenWaiters;
    std::uint64_t _lastWaiterId = 0;
    /// Since when, in unscaled seconds, the keys have waited for a view to come.
    std::optional<float> _keysWaitSince;
    int _unbiddenOpens = 0;
};

} // namespace Corvel
