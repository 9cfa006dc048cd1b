/*
 * Loads the bottom bar of the menus, replaces it when the menu changes kind, and passes calls on
 * to it and its tabs. Most calls go through WithBar, which runs them at once on a present bar,
 * queues them during a load and otherwise drops them. LoadNavBar replays the queue only after
 * ConnectNavBar has set the bar up, so waiting calls override that first state. Hiding and moving
 * act on the controller's own nodes and need no bar.
 */
#include "ui/navbar/NavBarController.h"

#include "characters/CharactersManager.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarUnlocksController.h"
#include "ui/navbar/NavBarView.h"
#include "ui/navbar/NavTabView.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

namespace {

constexpr float OffsetSeconds = 0.2f;
constexpr float PendingCardsDelay = 0.5f;

} // namespace

void NavBarController::OnServiceInitialize() {
    _renderSuspender.Initialize(Owner());
    // The characters and the authority check are optional services; without one its subscription
    // is skipped, and the bar still loads.
    if (const auto characters = ServiceController::TryGet<CharactersManager>()) {
        characters->OnCardsGained.Subscribe(
            this, [this](const auto& /*characterId*/, const auto&... gain) { OnCardsGained(gain...); });
    }
    CurrenciesController::OnCurrencyChanged.Subscribe(this, [this](Currency currency, const auto&...) {
        // With no bar there is nothing to queue, since ConnectNavBar refreshes this badge on each
        // new bar.
        if (currency == Currency::CO && _navBar) {
            RefreshCharacterScreenNotification();
        }
    });
    if (const auto authority = ServiceController::TryGet<HomeScreenAuthorityController>()) {
        authority->AuthorityCheckCompleted.Subscribe(this, [this](bool isHomeFree) {
            // The pending cards fly from a node of the home screen, so that screen must be the
            // current one as well as free.
            if (const auto home = ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>();
                home && isHomeFree) {
                FlushPendingCardsToGain(home->XpParticles(), PendingCardsDelay);
            }
        });
    }
    // The load is not awaited. Initialisation returns at once, and calls made meanwhile are
    // queued.
    LoadNavBar(InitMainTokenSource()).Forget();
}

void NavBarController::OnDispose() {
    CurrenciesController::OnCurrencyChanged.UnsubscribeAll(this);
    UnloadNavBar();
    // Queued operations can hold a pointer to this controller, as the one from Show does.
    _waitingOperations.clear();
}

void NavBarController::UpdateNavBar() {
    // The flag tells which bar was last asked for, not which has arrived, so repeated calls during
    // a load do not start it again.
    if (ChaptersController::ShouldShowOldMenu() != _isOldMenuVisible) {
        LoadNavBar(InitMainTokenSource()).Forget();
    }
}

Task<> NavBarController::LoadNavBar(CancellationToken token) {
    // The old bar goes first, so that calls made during the load wait for the new one and do not
    // reach a bar about to vanish.
    UnloadNavBar();
    _isLoading = true;
    // Recorded before the first suspension, so UpdateNavBar compares with the bar that is on its
    // way.
    _isOldMenuVisible = ChaptersController::ShouldShowOldMenu();
    try {
        const AssetReference key = _isOldMenuVisible ? DefaultNavBarKey : ChaptersNavBarKey;
        const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(key, token);
        // Kept while the bar made from the template is in use; UnloadNavBar releases it.
        _navBarHandle = handle;
        _navBar = handle.Result()->Instantiate<NavBarView>(_rectTransform->Owner());
    } catch (const std::exception& error) {
        VandorLogger::LogException(error, LogCategory::UI, this);
    }
    _isLoading = false;
    if (_navBar) {
        ConnectNavBar();
    }
    // The list is taken out before it is walked, so an operation that calls WithBar cannot change
    // it underneath the loop. After a failed load there is neither a bar nor a load, and WithBar
    // discards them all.
    for (BarOperation& operation : std::exchange(_waitingOperations, {})) {
        WithBar(std::move(operation));
    }
}

void NavBarController::UnloadNavBar() {
    // The member is cleared before the teardown, so calls made during it no longer find the old
    // bar.
    if (const Handle<NavBarView> bar = std::exchange(_navBar, nullptr)) {
        bar->Navigate.UnsubscribeAll(this);
        Destroy(bar->Owner());
    }
    // Comes after the bar has been given up, because the bar was instantiated from this asset.
    _navBarHandle.Release();
}

void NavBarController::ConnectNavBar() {
    // Before the subscription, so that the tab which starts active does not navigate.
    _navBar->Initialize();
    // Listeners subscribe to the controller's own event, and so stay connected when one bar
    // replaces another.
    _navBar->Navigate.Subscribe(this, [this](const auto&... arguments) { Navigate.Raise(arguments...); });
    if (const auto unlocks = ServiceController::TryGet<NavBarUnlocksController>()) {
        // A new bar has seen none of the earlier unlocks; they are put in place without animation
        // before the callbacks for locked tabs are added.
        unlocks->UpdateNavBar(/*animated=*/false);
        unlocks->RegisterLockedClickCallbacks();
    }
    RefreshCharacterScreenNotification();
}

void NavBarController::WithBar(BarOperation operation) {
    if (_navBar) {
        operation(*_navBar);
    } else if (_isLoading) {
        _waitingOperations.push_back(std::move(operation));
    }
}

// The tab is looked up when the operation runs, not when it is requested, so a queued one finds
// the tab of the new bar. A bar without that tab ignores the call.
void NavBarController::WithTab(const UIViewId& screenType, std::function<void(NavTabView&)> operation) {
    WithBar([screenType, operation = std::move(operation)](NavBarView& bar) {
        if (const Handle<NavTabView> tab = bar.FindTab(screenType)) {
            operation(*tab);
        }
    });
}

bool NavBarController::IsNavBarScreen(const UIViewId& screenType) const {
    return std::ranges::find(_screenTypes, screenType) != _screenTypes.end();
}

void NavBarController::Show() {
    _shouldShow = true;
    WithBar([this](NavBarView& bar) {
        // Show followed by Hide during a load leaves this operation in the queue; the second look
        // at the flag makes it do nothing.
        if (_shouldShow) {
            SetVisible(true);
            bar.OnShow();
        }
    });
}

void NavBarController::Hide(bool clean) {
    _shouldShow = false;
    // Not queued: the canvas and node belong to the controller, so hiding takes effect even while
    // the bar is loading.
    SetVisible(false);
    if (_navBar) {
        _navBar->OnHide(clean);
    }
}

void NavBarController::SetVisible(bool isVisible) {
    _canvas->SetEnabled(isVisible);
    Owner().SetActive(isVisible);
}

void NavBarController::SetVerticalOffset(float offset, bool animated) {
    // The offset counts from the resting height: 100 gives -196.88, and 0 brings the bar back to
    // -296.88.
    const float height = offset + DefaultYPosition;
    // A running tween would go on writing the height over the new one, also when the bar is moved
    // at once.
    _offsetTween.Kill();
    if (animated) {
        _offsetTween = Tween::AnchoredMoveY(*_rectTransform, height, OffsetSeconds).Ease(Ease::OutCubic).Unscaled();
    } else {
        Transforms::SetAnchoredY(*_rectTransform, height);
    }
}

void NavBarController::SetGlowColor(Color color, bool instant) {
    WithBar([=](NavBarView& bar) { bar.SetGlowColor(color, instant); });
}

void NavBarController::SetTabActive(const UIViewId& screenType) {
    // Capturing by value copies the id behind the reference, which may be gone by the time a
    // queued operation runs.
    WithBar([=](NavBarView& bar) { bar.SetTabActive(screenType); });
}

void NavBarController::SetNotificationActive(const UIViewId& screenType, bool active, NotificationIconType iconType) {
    WithTab(screenType, [=](NavTabView& tab) { tab.SetNotificationActive(active, iconType); });
}

void NavBarController::SetSecondaryNotificationActive(const UIViewId& screenType, bool active, bool isNew) {
    WithTab(screenType, [=](NavTabView& tab) { tab.SetSecondaryNotificationActive(active, isNew); });
}

void NavBarController::SetClaimableState(const UIViewId& screenType, bool isClaimable) {
    WithTab(screenType, [=](NavTabView& tab) { tab.SetClaimable(isClaimable); });
}

void NavBarController::SetUnlockedState(const UIViewId& screenType, bool isUnlocked, bool animated) {
    WithTab(screenType, [=](NavTabView& tab) { tab.SetUnlockedState(isUnlocked, animated); });
}

void NavBarController::AddLockedClickCallback(const UIViewId& screenType, Action onLockClicked) {
    WithTab(screenType, [=](NavTabView& tab) { tab.AddLockedClickCallback(onLockClicked); });
}

void NavBarController::SetTabEnabled(const UIViewId& screenType, bool isEnabled) {
    WithTab(screenType, [=](NavTabView& tab) { tab.Owner().SetActive(isEnabled); });
}

void NavBarController::RefreshCharacterScreenNotification() {
    if (const auto characters = ServiceController::TryGet<CharactersManager>()) {
        const bool isNew = characters->HasNewCharacter();
        // A new character takes precedence: with an upgrade available as well, the badge is shown
        // as new.
        SetSecondaryNotificationActive<CharacterSelectionScreenView>(isNew || characters->HasUpgradeAvailable(), isNew);
    }
}

void NavBarController::FlushPendingCardsToGain(Handle<Node> source, float delay) {
    WithBar([=](NavBarView& bar) { bar.TriggerCardGainParticles(source, 0, delay); });
}

void NavBarController::OnCardsGained(const Handle<Node>& source, int cardDelta, float delay) {
    // Unlike a flush, a gain that finds no bar is not queued, and one with the feature disabled is
    // ignored too.
    if (_navBar && FeatureManager::Configuration().CharacterPowers.IsEnabled()) {
        _navBar->TriggerCardGainParticles(source, cardDelta, delay);
        RefreshCharacterScreenNotification();
    }
}

} // namespace Corvel
