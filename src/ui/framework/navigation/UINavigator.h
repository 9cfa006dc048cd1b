#pragma once

#include "engine/object/Event.h"
#include "ui/framework/UIOpenRequest.h"
#include "ui/framework/navigation/UINavigationScope.h"
#include "ui/framework/navigation/UIViewStore.h"

namespace Corvel {

class NavBarController;

/// Decides which views are on screen: one current screen, and a stack of popups over it.
/// Opens may overlap while they load. The newest screen wins, no popup opens meanwhile, and popups open one at a time.
class UINavigator final : public Object {
public:
    Event<Handle<UIScreenView>> ScreenOpened;
    Event<Handle<UIScreenView>> ScreenClosed;
    Event<Handle<UIPopupView>> PopupOpened;
    Event<Handle<UIPopupView>> PopupClosed;
    Event<Handle<UIPopupView>> PopupForciblyClosed;

    UINavigator(Ref<UIViewRegistry> registry, Ref<UIViewStore> store, Ref<UINavigationScope> scope,
                Handle<NavBarController> navBar);

    bool IsActive() const { return !_disposeSource.IsCancelled(); }
    const Handle<UIScreenView>& CurrentScreen() const { return _currentScreen; }
    Handle<UIPopupView> CurrentPopup() const;
    /// Bottom first. One that was destroyed from outside may still be listed.
    const std::vector<Handle<UIPopupView>>& Popups() const { return _popupStack; }
    /// A screen or a popup is on its way in; a popup asked for meanwhile is refused.
    bool IsOpeningAView() const { return _screenGateTicket != 0 || _popupOpening; }
    bool IsOpeningAPopup() const { return _popupOpening; }

    /// These answer no view for an open that is refused, superseded or fails; only a cancellation is thrown.
    Task<Handle<UIView>> OpenScreenAsync(UIOpenRequest request, CancellationToken token);
    Task<Handle<UIView>> OpenPopupAsync(UIOpenRequest request, CancellationToken token);
    Task<Handle<UIView>> LoadAsync(UIViewId type, CancellationToken token);

    void ClosePopup(Handle<UIPopupView> popup, bool notifyPopupClosed, bool useTransition);
    void CloseTopScreen();
    void Dispose();

private:
    using CommitStep = Handle<UIView> (UINavigator::*)(const UIOpenRequest&, UIViewStore::Candidate&, int revision);

    std::optional<UIViewResolution> TryResolve(const UIViewId& type) const;
    std::optional<UIViewResolution> TryResolveForOpen(const UIOpenRequest& request) const;
    Task<Handle<UIView>> AcquireAndCommitAsync(UIOpenRequest request, UIViewResolution resolution, int revision,
                                               CommitStep commit, CancellationToken token);

    void AcquireScreenGate(int ticket, const UIViewId& openingType);
    void ReleaseScreenGate(int ticket);
    Handle<UIView> CommitAndOpenScreen(const UIOpenRequest& request, UIViewStore::Candidate& candidate, int ticket);
    void UpdateNavBar(const UIViewId& screenType) const;
    void CloseCurrentScreen(const UITransitionParamsPtr& params);

    bool TryBeginPopupOpen(const UIViewId& type);
    Handle<UIView> CommitAndOpenPopup(const UIOpenRequest& request, UIViewStore::Candidate& candidate, int revision);
    bool IsOnStack(const Handle<UIPopupView>& popup) const;
    void CloseAllPopupsExcept(const Handle<UIPopupView>& except, bool useTransition, const UIViewId& openingType);
    void LogForcedPopupClose(const UIViewId& closedType, const UIViewId& openingType) const;
    void TrySuspendViewsBehindPopup(const UIPopupView& popup);
    void RestoreViewsBehindPopupIfUnused();

    Ref<UIViewRegistry> _registry;
    Ref<UIViewStore> _store;
    Ref<UINavigationScope> _scope;
    Handle<NavBarController> _navBarController;
    Handle<UIScreenView> _currentScreen;
    Handle<UIScreenView> _renderSuspendedScreen;
    std::vector<Handle<UIPopupView>> _popupStack;
    CancellationSource _disposeSource;
    int _screenRevision = 0;
    /// The revision of the screen open that holds the gate; 0 while it is free.
    int _screenGateTicket = 0;
    bool _popupOpening = false;
};

} // namespace Corvel
