#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIRenderSuspender.h"
#include "ui/framework/UIViewId.h"
#include "ui/navbar/NotificationIconType.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

class Canvas;
class NavBarView;
class NavTabView;

/// The bottom bar of the menus. A tab is named by the screen that it opens, whose class need only be declared.
/// Its operations may be called at any time: while the bar is loading they wait for it.
class NavBarController final : public AsyncBehaviour, public IService {
public:
    static constexpr float DefaultYPosition = -296.88f;
    /// How much of the screen the bar covers, for the layouts of its screens.
    static constexpr float BarHeight = 190.f;
    static constexpr const char* DefaultNavBarKey = "NavBar/Classic";
    static constexpr const char* ChaptersNavBarKey = "NavBar/Chapters";

    /// `parent` is on the interface's canvas.
    static Ref<NavBarController> Build(Node& parent);

    /// The player picked a tab: the previous screen, if any, the next one, and `UISlideTransitionParams`.
    Event<UIViewId, UIViewId, UITransitionParamsPtr> Navigate;

    void OnServiceInitialize() override;
    /// Loads the other bar if the menu has changed between classic and chapters.
    void UpdateNavBar();

    bool IsNavBarScreen(const UIViewId& screenType) const;
    void Show();
    /// `clean` forgets the active tab.
    void Hide(bool clean = true);
    void SetVerticalOffset(float offset, bool animated);
    void CompleteShowVisuals() const { _offsetTween.Complete(); }
    void SuspendRendering(const Object* caller) { _renderSuspender.Suspend(caller); }
    void ResumeRendering() { _renderSuspender.Resume(); }
    void SetGlowColor(Color color, bool instant);

    /// Highlights the tab without navigating.
    void SetTabActive(const UIViewId& screenType);
    void SetNotificationActive(const UIViewId& screenType, bool active, NotificationIconType iconType);
    void SetSecondaryNotificationActive(const UIViewId& screenType, bool active, bool isNew);
    void SetClaimableState(const UIViewId& screenType, bool isClaimable);
    void SetUnlockedState(const UIViewId& screenType, bool isUnlocked, bool animated);
    void AddLockedClickCallback(const UIViewId& screenType, Action onLockClicked);
    void SetTabEnabled(const UIViewId& screenType, bool isEnabled);

    template <class T>
    bool IsNavBarScreen() const {
        return IsNavBarScreen(UIViewId::Of<T>());
    }

    template <class T>
    void SetTabActive() {
        SetTabActive(UIViewId::Of<T>());
    }

    template <class T>
    void SetNotificationActive(bool active, NotificationIconType iconType = NotificationIconType::Default) {
        SetNotificationActive(UIViewId::Of<T>(), active, iconType);
    }

    template <class T>
    void SetSecondaryNotificationActive(bool active, bool isNew) {
        SetSecondaryNotificationActive(UIViewId::Of<T>(), active, isNew);
    }

    template <class T>
    void SetClaimableState(bool isClaimable) {
        SetClaimableState(UIViewId::Of<T>(), isClaimable);
    }

    template <class T>
    void SetUnlockedState(bool isUnlocked, bool animated) {
        SetUnlockedState(UIViewId::Of<T>(), isUnlocked, animated);
    }

    template <class TEnabled, class TDisabled>
    void ToggleTabsEnabled() {
        SetTabEnabled(UIViewId::Of<TEnabled>(), true);
        SetTabEnabled(UIViewId::Of<TDisabled>(), false);
    }

    void RefreshCharacterScreenNotification();
    /// Flies the cards that were gained with nowhere to fly from.
    void FlushPendingCardsToGain(Handle<Node> source, float delay);

private:
    using BarOperation = std::function<void(NavBarView&)>;

    void OnDispose() override;
    Task<> LoadNavBar(CancellationToken token);
    void UnloadNavBar();
    void ConnectNavBar();
    void SetVisible(bool isVisible);
    void WithBar(BarOperation operation);
    void WithTab(const UIViewId& screenType, std::function<void(NavTabView&)> operation);
    void OnCardsGained(const Handle<Node>& source, int cardDelta, float delay);

    UIRenderSuspender _renderSuspender;
    Handle<Canvas> _canvas;
    Handle<RectTransform> _rectTransform;
    std::vector<UIViewId> _screenTypes;
    Handle<NavBarView> _navBar;
    AnyAssetHandle _navBarHandle;
    std::vector<BarOperation> _waitingOperations;
    Tween _offsetTween;
    bool _isLoading = true;
    bool _isOldMenuVisible = true;
    /// The latest of `Show` and `Hide`, which a `Show` that had to wait must respect.
    bool _shouldShow = false;
};

} // namespace Corvel
