/*
 * Runs one prize card from reveal to claim. SetData fills it and, for a roulette, starts a task
 * that waits for the spin to finish before showing the result; SkipRoulette cancels that task and
 * shows the result at once. Multiply and SetClaimed then animate the amount, badge and checkmark.
 * The card only reads the prize, so a multiplied amount exists on the label alone.
 */
#include "gameplay/hud/milestones/GameplayMilestonesPrizeCardView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "gameplay/hud/HudMotion.h"
#include "ui/kit/Kit.h"

#include <utility>

namespace Corvel {

namespace {

constexpr std::string_view SpinSound = "CountryMilestone";
constexpr std::string_view CountSound = "Coin_Counter";
constexpr float SpinSoundDelay = 0.7f;
constexpr float LandSeconds = 0.3f;
constexpr float QuickSeconds = 0.2f;

} // namespace

RectTransform& GameplayMilestonesPrizeCardView::MultiplierTarget() const {
    return _multiplierText->GetRectTransform();
}

// The badge is the parent of the multiplier text, so switching it off hides both.
Node& GameplayMilestonesPrizeCardView::MultiplierBadge() const {
    return *_multiplierText->Owner().Parent();
}

void GameplayMilestonesPrizeCardView::SetData(Ref<GameplayMilestonesPrize> prize) {
    _prize = std::move(prize);
    const bool spins = _prize->IsRoulette;
    _isFinished = !spins;
    // Runs for a roulette too, because it gives the icon the sprite that PlayRouletteAsync copies
    // to the scroller. It also turns the scroller off and the icon and amount on, so the switches
    // below have to follow it.
    ShowPrize();
    _scroller->Owner().SetActive(spins);
    _rouletteBgImage->Owner().SetActive(spins);
    _icon->Owner().SetActive(!spins);
    _amount->Owner().SetActive(!spins);
    if (spins) {
        PlayRouletteAsync(InitMainTokenSource()).Forget();
    }
}

void GameplayMilestonesPrizeCardView::ShowPrize() const {
    const CurrencyAmount amount = _prize->CurrencyAmount;
    _scroller->Owner().SetActive(false);
    _icon->Owner().SetActive(true);
    _icon->SetSprite(CurrencySpriteHelper::GetSpriteForGameplayMilestones(*_prize, /*rouletteResult=*/true));
    _amount->Owner().SetActive(true);
    _amount->SetColor(CurrencySpriteHelper::GetTextColorForCurrency(amount.Currency));
    _bgImage->SetColor((amount.Currency == Currency::GE ? Kit::Tones::Special : Kit::Tones::Neutral).face);
    UpdateCountLabel();
}

void GameplayMilestonesPrizeCardView::ShowAmount(std::int64_t amount) const {
    _amount->SetText(std::to_string(amount));
}

Task<> GameplayMilestonesPrizeCardView::PlayRouletteAsync(CancellationToken token) {
    _scroller->SetTrigger("Play");
    _scrolledIcon->SetSprite(_icon->GetSprite());
    _haptics->PlayDuration(SpinSeconds);
    co_await Delay(SpinSoundDelay, token);
    _audio->Play(SpinSound);
    // Both conditions matter: a spin that finishes during a pause lands only after ResumeRoulette.
    co_await WaitUntil([this] { return _isFinished && !_isPaused; }, token);
    PlayRoulette();
}

void GameplayMilestonesPrizeCardView::PlayRoulette() {
    ShowPrize();
    _rouletteStop->Play();
    Tween::Fade(*_rouletteBgImage, 0.f, LandSeconds);
    HudMotion::PopIn(_amount->Owner(), LandSeconds);
}

void GameplayMilestonesPrizeCardView::PauseRoulette() {
    // Speed 0 freezes the animation where it stands, so ResumeRoulette can carry on from there by
    // restoring the speed.
    _scroller->SetSpeed(0.f);
    _isPaused = true;
    _audio->Stop(SpinSound);
}

void GameplayMilestonesPrizeCardView::ResumeRoulette() {
    _scroller->SetSpeed(1.f);
    _isPaused = false;
}

void GameplayMilestonesPrizeCardView::SkipRoulette() {
    // Marks the spin as finished and tells whether it already was. A second call does nothing, nor
    // does a call on a card without a roulette, which SetData marks as finished from the start.
    if (std::exchange(_isFinished, true)) {
        return;
    }
    // The waiting task has to be cancelled, since `_isFinished` is now true and it could go on to
    // play the landing over the result shown here.
    ClearMainTokenSource();
    _audio->Stop(SpinSound);
    _haptics->Stop();
    _scroller->SetTrigger("Skip");
    Tween::KillAll(*_rouletteBgImage);
    Tween::KillAll(_amount->Owner());
    Tween::KillAll(*_icon);
    _rouletteBgImage->Owner().SetActive(false);
    _rouletteStop->Play();
    ShowPrize();
}

void GameplayMilestonesPrizeCardView::OnSolidify() {
    // SetClaimed picks the size of the checkmark by this, so it has to be set before the claim.
    _solidified = true;
    _bgRays->Play();
}

void GameplayMilestonesPrizeCardView::Multiply(float multiplier, bool instant) {
    // Starts from the prize's own quantity, so calls do not build on each other: 10 multiplied by
    // 2 and then by 3 shows 20 and then 30.
    const int amount = _prize->MultipliedQuantity(multiplier);
    Node& label = _amount->Owner();
    // An earlier call may still be counting or scaling, and would write over the new amount.
    _multiplyTween.Kill();
    Tween::KillAll(label);
    _multiplierText->SetText(FormatText("x{0}", multiplier));
    MultiplierBadge().SetActive(!instant);
    if (instant) {
        ShowAmount(amount);
        _audio->Play(CountSound);
        Tween::Scale(label, 1.f, QuickSeconds).Ease(Ease::OutBack);
        return;
    }
    _audio->Play("Xp_Counter");
    HudMotion::PopIn(MultiplierBadge(), LandSeconds);
    // The count starts once the label has grown to 1.3, and CountTo brings it back to 1 while the
    // number runs.
    Tween::Scale(label, 1.3f, LandSeconds).Ease(Ease::OutCirc).OnComplete(this, [this, amount] { CountTo(amount); });
}

void GameplayMilestonesPrizeCardView::CountTo(int amount) {
    const auto show = [this](std::int64_t value) {
        // The tween can report the same number on many frames. Comparing with the text plays the
        // sound only when the number changes, so at most ten times from 10 to 20.
        if (_amount->Text() != std::to_string(value)) {
            ShowAmount(value);
            _audio->Play(CountSound);
        }
    };
    _multiplyTween = Tween::Count(this, _prize->CurrencyAmount.Quantity, amount, 1.f, show).Ease(Ease::Linear);
    _rouletteStop->Play();
    Tween::Scale(_amount->Owner(), 1.f, LandSeconds).Ease(Ease::OutBack);
}

void GameplayMilestonesPrizeCardView::SetClaimed(bool claimed, bool instant) {
    // False leaves the card as it is and does not take back an earlier claim.
    if (!claimed) {
        return;
    }
    const float rest = _solidified ? 1.f : 0.65f;
    const auto showCheckmark = [this](float scale) {
        MultiplierBadge().SetActive(false);
        _checkmark->SetActive(true);
        HudMotion::Settle(*_checkmark, scale);
    };
    if (instant) {
        showCheckmark(rest);
        return;
    }
    _particleImage->Play();
    // The checkmark waits for the badge to finish shrinking, because `showCheckmark` switches the
    // badge off and would cut that short.
    Tween::Scale(MultiplierBadge(), 0.f, QuickSeconds).Ease(Ease::InBack).OnComplete(this, [this, showCheckmark, rest] {
        // Starts at scale 0 so that the bump brings the checkmark in, by way of 1.3 to 1 on a
        // solidified card and of 0.9 to 0.65 otherwise.
        showCheckmark(0.f);
        HudMotion::Bump(*_checkmark, _solidified ? 1.3f : 0.9f, rest, QuickSeconds);
    });
}

void GameplayMilestonesPrizeCardView::HideBackground() const {
    _bgImage->Owner().SetActive(false);
    _amount->Owner().SetActive(false);
    Tween::Fade(*_cardImage, 0.f, QuickSeconds);
    // The card is gone after 0.2 s, while the icon stays alone until 0.6 s and has faded by 0.8 s.
    Tween::Fade(*_icon, 0.f, QuickSeconds).Delay(0.6f);
}

} // namespace Corvel
