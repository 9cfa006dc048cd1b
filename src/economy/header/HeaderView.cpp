/*
 * Shows and hides the strip of balances and buttons, and keeps its counters in step with the
 * wallet. Showing and hiding share one transition tween and the _isActive flag, which flips when a
 * transition starts, not when it ends. A balance change comes in through OnCurrencyChanged, gets a
 * number, and reaches its counter through UpdateCounter, either at once or when the first particle
 * lands. OnServiceInitialize fills the counters, shows the strip and makes the subscriptions that
 * drive the rest.
 */
#include "economy/header/HeaderView.h"

#include "characters/shop/CharactersShopScreenView.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "economy/header/CurrencyParticleController.h"
#include "economy/header/CurrencyView.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "meta/missions/FirstWeekController.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarScreens.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr Color OpaqueBkgColor{30.f / 255.f, 43.f / 255.f, 0.6f, 1.f};
constexpr Color BaseBkgColor = OpaqueBkgColor.WithAlpha(0.8f);

// The strip is 200 high with its pivot in the middle and hangs from the top edge, so -100 puts it
// flush with that edge and 200 leaves its lower side 100 above it.
constexpr float ShownY = -100.f;
constexpr float HiddenY = 200.f;
constexpr float SkipCountSeconds = 0.3f;
constexpr float RevealSeconds = 0.3f;
constexpr float RevealScale = 0.5f;
constexpr float Punch = 0.25f;
constexpr float PunchSeconds = 0.1f;

bool IsHome(const Handle<UIScreenView>& screen) {
    return screen && screen->TypeName() == UIViewId::Of<HomeScreenView>().Name();
}

Event<>& ClickOf(const Node& button) {
    return button.Get<UIButtonView>()->Click;
}

} // namespace

void HeaderView::OnServiceInitialize() {
    for (const auto& [currency, counter] : _counters) {
        // The balances are set before the strip appears, so they don't count up from 0.
        counter.View->SetValue(CurrenciesController::GetCurrency(currency));
        ClickOf(counter.View->PlusButton()).Subscribe(this, [this, currency] { PlusButtonClicked(currency); });
    }
    Show();

    CurrenciesController::OnCurrencyChanged.Subscribe(this, &HeaderView::OnCurrencyChanged);
    ClickOf(*_profileButton).Subscribe(this, [this] { OnHomeButtonClicked(EventBus::FireProfileClick); });
    ClickOf(*_settingsButton).Subscribe(this, [this] { OnHomeButtonClicked(EventBus::FireSettingsClick); });
    if (_ui.TryGet()) {
        _ui->ScreenOpened.Subscribe(this, &HeaderView::OnScreenOpened);
    }
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.Subscribe(this, &HeaderView::OnChangeCleared);
    }
}

void HeaderView::Show(bool showPlus, bool instantly, bool fade, float duration, bool opaqueBkg) {
    _pendingHide.Kill();
    for (const Handle<Graphic>& background : _backgrounds) {
        background->SetColor(opaqueBkg ? OpaqueBkgColor : BaseBkgColor);
    }
    WillDisplay.Raise(instantly ? 0.f : duration, fade);
    SetPlusVisible(showPlus && HasShop());
    SetCountersVisible(!FirstWeekController::IsChangeActive(FtueChange::HideCurrencies));

    // A header that is already active keeps its place and gets only the new background, plus
    // buttons and counter visibility. Otherwise a slide starts from wherever the strip is now, so
    // it can turn back a hide halfway.
    if (!_isActive) {
        SetActive(true);
        _layoutTransform->Owner().SetActive(true);
        _layoutGroup->SetAlpha(fade ? 0.f : 1.f);
        if (fade) {
            _layoutTransform->SetAnchoredPosition({0.f, ShownY});
        }
        _transition = fade ? Tween::Fade(*_layoutGroup, 1.f, duration)
                           : Tween::AnchoredMoveY(*_layoutTransform, ShownY, duration);
        _transition.Unscaled();
    }
    if (instantly) {
        CompleteShowVisuals();
    }
}

void HeaderView::Hide(bool instantly, bool fade, float duration) {
    WillHide.Raise(instantly ? 0.f : duration, fade);
    SetActive(false);
    if (instantly) {
        PutAway();
    } else {
        _transition = fade ? Tween::Fade(*_layoutGroup, 0.f, duration)
                           : Tween::AnchoredMoveY(*_layoutTransform, HiddenY, duration);
        _transition.Unscaled().OnComplete(this, [this] { PutAway(); });
    }
    for (const auto& [currency, counter] : _counters) {
        counter.View->CompleteCount();
    }
}

void HeaderView::HideWithDelay(float delay) {
    _pendingHide.Kill();
    _pendingHide = Tween::DelayedCall(this, delay, [this] {
        // Home is looked for when the delay runs out, not when it starts, so a return home in the
        // meantime keeps the header.
        if (!IsOnHome()) {
            Hide();
        }
    });
}

void HeaderView::SetVisibility(int navigationRevision, bool visible) {
    // After revision 5, a call with 4 is dropped, while 5 and 6 are applied: the same revision may
    // be set again.
    if (navigationRevision < _lastRevision) {
        return;
    }
    _lastRevision = navigationRevision;
    KillVisibilityTweens();
    if (visible) {
        // Makes Show take its full path, because the transition just killed may have left an
        // active strip halfway.
        _isActive = false;
        Show();
    } else {
        Hide();
    }
}

void HeaderView::CompleteShowVisuals() {
    // A strip on its way out is left alone, so this can't bring back a header that is hiding.
    if (_isActive) {
        KillVisibilityTweens();
        _layoutTransform->SetAnchoredPosition({0.f, ShownY});
        _layoutGroup->SetAlpha(1.f);
    }
}

void HeaderView::KillVisibilityTweens() const {
    _pendingHide.Kill();
    _transition.Kill();
}

void HeaderView::SetActive(bool isActive) {
    _isActive = isActive;
    // Two transitions must not drive the strip at once, so the old one ends before a caller starts
    // the next.
    _transition.Kill();
    for (const auto& [currency, counter] : _counters) {
        counter.View->SetMuted(!isActive);
    }
}

void HeaderView::PutAway() const {
    _layoutTransform->SetAnchoredPosition({0.f, HiddenY});
    _layoutTransform->Owner().SetActive(false);
}

void HeaderView::SetPlusVisible(bool isVisible) {
    _visiblePlus = isVisible;
    for (const auto& [currency, counter] : _counters) {
        counter.View->PlusButton().SetActive(isVisible);
    }
}

void HeaderView::SetCountersVisible(bool isVisible) const {
    for (const auto& [currency, counter] : _counters) {
        CanvasGroup& group = *counter.View->Owner().Get<CanvasGroup>();
        // The raycast flag doubles as the record of the current state. Without this check, a Show
        // during the reveal in OnChangeCleared would set the alpha under its running fade.
        if (group.BlocksRaycasts() != isVisible) {
            group.SetBlocksRaycasts(isVisible);
            group.SetAlpha(isVisible ? 1.f : 0.f);
        }
    }
}

void HeaderView::OnChangeCleared(FtueChange change) {
    if (change != FtueChange::HideCurrencies) {
        return;
    }
    SetCountersVisible(true);
    for (const auto& [currency, counter] : _counters) {
        Node& node = counter.View->Owner();
        Tween::Scale(node, 1.f, RevealSeconds).From(RevealScale).Ease(Ease::OutBack);
        Tween::Fade(*node.Get<CanvasGroup>(), 1.f, RevealSeconds).From(0.f).Ease(Ease::OutCubic);
    }
    ServiceController::Get<FirstWeekController>()->ChangeCleared.UnsubscribeAll(this);
}

void HeaderView::ForceSettingsVisible(bool visible) const {
    _profileButton->SetActive(visible);
    _settingsButton->SetActive(visible);
}

int HeaderView::SortingOrder() const {
    return _canvas->SortingOrder();
}

void HeaderView::SetSortingOrder(int order) const {
    _canvas->SetSortingOrder(order);
}

void HeaderView::SetCurrencyTextSortingEnabled(bool enabled) const {
    for (const auto& [currency, counter] : _counters) {
        Canvas& canvas = *counter.View->Text().Owner().Get<Canvas>();
        canvas.SetSortingOrder(UISortingOrder::Overlay);
        canvas.SetOverrideSorting(enabled);
    }
}

void HeaderView::OnScreenOpened(const Handle<UIScreenView>& screen) {
    ForceSettingsVisible(IsHome(screen));
}

bool HeaderView::IsOnHome() const {
    return _ui.TryGet() && IsHome(_ui->CurrentScreen());
}

bool HeaderView::HasShop() const {
    return FeatureManager::Configuration().IAPStore.IsEnabled() && _ui.TryGet() &&
           _ui->HasView(UIViewId::Of<CharactersShopScreenView>());
}

void HeaderView::OnHomeButtonClicked(void (*fire)()) const {
    if (!InputsBlocked && IsOnHome()) {
        fire();
    }
}

void HeaderView::PlusButtonClicked(Currency currency) {
    if (InputsBlocked || !HasShop()) {
        return;
    }
    if (_ui->CurrentPopup()) {
        _ui->CloseCurrentPopup();
    }
    if (const auto shop = _ui->TryGetCurrentScreen<CharactersShopScreenView>()) {
        shop->ScrollToCurrency(currency);
    } else {
        _ui->OpenScreen<CharactersShopScreenView>({}, {.ScrollTarget = currency}).Forget();
    }
}

Handle<CurrencyView> HeaderView::CounterOf(Currency currency) const {
    return _counters.contains(currency) ? _counters.at(currency).View : nullptr;
}

Handle<Node> HeaderView::GetCoinTarget() const {
    return _particleController->CoinTarget();
}

void HeaderView::OnCurrencyChanged(Currency type, std::int64_t value, std::int64_t delta,
                                   const CurrencyHudOptions& options) {
    if (!CounterOf(type)) {
        return;
    }
    // The number is taken now, while the update may run much later. If change 4 waits for its
    // coins and change 5 is a purchase shown at once, the landing coins find 4 <= 5 and leave the
    // newer balance alone.
    const int change = ++_counters.at(type).LatestChange;
    const float seconds = options.animated ? options.duration : 0.f;
    const Action update = WhileAlive(this, [=, this] { UpdateCounter(type, change, value, seconds); });
    // A burst that starts at the origin, or very near it, counts as having no source.
    const bool hasSource =
        options.isBurst ? !Approximately(options.particleStartPos, Vector3()) : !!options.particleSource;
    // Without a gain nothing flies, but an animated change still counts over its duration.
    if (!options.animated || !hasSource || delta <= 0) {
        update();
        return;
    }
    const int cap =
        options.maxParticleCount > 0 ? options.maxParticleCount : CurrencyParticleController::MaxParticleCount();
    // One particle for each unit up to the cap: with a cap of 10, a gain of 3 sends 3 and a gain
    // of 250 sends 10. Comparing in 64 bits before the cast keeps a huge gain from overflowing.
    const auto count = static_cast<int>(std::min<std::int64_t>(delta, cap));
    if (options.isBurst) {
        UIFeedback::Play(HapticGroups::None, type == Currency::GE ? "Gems_Fly" : "Coin_Fly");
        _particleController->PlayBurst(type, options.particleStartPos, options.delay, count, update);
    } else {
        _particleController->PlayContinuous(type, count, options, update);
    }
}

void HeaderView::UpdateCounter(Currency type, int change, std::int64_t value, float seconds) {
    Counter& counter = _counters.at(type);
    // Drops a change already shown as well as an older one, so running the same update twice does
    // no harm.
    if (change <= counter.ShownChange) {
        return;
    }
    counter.ShownChange = change;
    if (seconds > 0.f) {
        counter.View->CountTo(value, seconds);
    } else {
        counter.View->SetValue(value);
    }
}

void HeaderView::SkipUpdateCurrencyHeader(Currency type, std::int64_t prevValue, std::int64_t value) {
    if (CounterOf(type)) {
        Counter& counter = _counters.at(type);
        // Marks the pending changes as shown, so particles that land later do not restart the
        // count at an older value.
        counter.ShownChange = counter.LatestChange;
        counter.View->CountTo(value, SkipCountSeconds, prevValue);
    }
}

void HeaderView::PlaySkipParticles(Currency currency, Vector3 startPos) const {
    _particleController->PlaySkipParticles(currency, startPos);
}

void HeaderView::ClearParticles() {
    _particleController->StopAllParticles();
    for (const auto& [currency, counter] : _counters) {
        // A counter that has shown its latest change ignores this, and its running count goes on.
        // One still waiting for particles, whose callbacks are now gone, jumps to the wallet's
        // balance.
        UpdateCounter(currency, counter.LatestChange, CurrenciesController::GetCurrency(currency), 0.f);
    }
}

void HeaderView::DoPunchScale(Node& node) {
    // A punch on a node still being punched would start from a changed scale, so the old tweens
    // end and the scale resets first.
    Tween::KillAll(node);
    node.SetLocalScale(1.f);
    Tween::PunchScale(node, Vector3(Punch), PunchSeconds);
    UIFeedback::Play(HapticGroups::Currency);
}

} // namespace Corvel
