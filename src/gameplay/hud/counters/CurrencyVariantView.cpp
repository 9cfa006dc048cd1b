/*
 * Shows the coin total as a number that counts toward each new value, with a hop of the icon on a
 * gain in the styles that animate. Activation subscribes to the match's currency event and writes
 * the stored total at once; later events run a tween that writes through the same method. The
 * number on display is remembered, so each count starts from what the player sees.
 */
#include "gameplay/hud/counters/CurrencyVariantView.h"

#include "economy/CurrenciesController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/match/GameplayController.h"
#include "ui/effects/UIShinePlayback.h"
#include "utils/formatting/BigNumberUtils.h"

#include <utility>

namespace Corvel {

namespace {

constexpr std::int64_t LargestPlainNumber = 9999;
constexpr float CountSeconds = 0.5f;
constexpr float JumpSeconds = 0.45f;
constexpr float JumpDistance = 22.f;

} // namespace

Ref<CurrencyVariantView> CurrencyVariantView::Build(Node& parent, HudCounterStyle style) {
    Draft root(parent, "Counter");
    auto& view = root->Add<CurrencyVariantView>();
    view._counter = HudCounter::Build(view, "coin", style, /*order=*/1);
    view._animateIcon = style != HudCounterStyle::Classic;
    return root.Wake(view);
}

void CurrencyVariantView::OnActivate() {
    if (const auto& match = _gameplayController.TryGet()) {
        // Dropping earlier subscriptions first keeps a repeated activation from handling each
        // change twice.
        match->OnGameplayCurrencyChanged.UnsubscribeAll(this);
        match->OnGameplayCurrencyChanged.Subscribe(this, &CurrencyVariantView::OnCurrencyChanged);
    }
    ShowQuantity(CurrenciesController::GetCurrency(TargetCurrency));
}

void CurrencyVariantView::OnDeactivate() {
    if (const auto& match = _gameplayController.TryGet()) {
        match->OnGameplayCurrencyChanged.UnsubscribeAll(this);
    }
    _countTween.Kill();
    _iconTween.Complete();
}

void CurrencyVariantView::ShowQuantity(std::int64_t quantity) {
    // The remembered value starts empty and so differs from any quantity, which makes the first
    // call write even a 0. Later calls touch the label only on a change; 9999 is still written in
    // full, 10000 goes to the short form.
    if (std::exchange(_shownQuantity, quantity) != quantity) {
        _counter.Text->SetText(quantity > LargestPlainNumber ? BigNumberUtils::ToLine(quantity, "0.#")
                                                             : std::to_string(quantity));
    }
}

void CurrencyVariantView::OnCurrencyChanged(Currency currency, std::int64_t total) {
    if (currency != TargetCurrency) {
        return;
    }
    if (_animateIcon && total > *_shownQuantity) {
        AnimateIcon();
    }
    // A change during a count starts from the number reached so far: at 103 on the way from 100 to
    // 105, a new total of 110 counts from 103.
    _countTween.Kill();
    _countTween = Tween::Count(this, *_shownQuantity, total, CountSeconds,
                               [this](std::int64_t quantity) { ShowQuantity(quantity); });
}

void CurrencyVariantView::AnimateIcon() {
    RectTransform& icon = _counter.Icon->GetRectTransform();
    UIShinePlayback::Play(icon.Owner(), /*reset=*/true);
    _counter.Burst->Play();
    // The earlier hop is completed before the position is read, so that a hop cut short does not
    // shift the base of the next.
    _iconTween.Complete();
    _iconTween = HudMotion::Hop(icon, icon.AnchoredPosition(), JumpDistance, 360.f, JumpSeconds);
}

} // namespace Corvel
