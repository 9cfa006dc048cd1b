/*
 * Shows the currency won at the level end and raises it as prizes arrive. RevealPrize hides a
 * prize on its bar and flies a copy of its icon to the counter, where Land adds the quantity; an
 * instant reveal goes to Land at once. Multiply later counts the shown sum up one by one. The
 * methods share CurrencyCount and two one-time flags, which Reset clears before a new run.
 */
#include "meta/chapters/levelend/ChaptersLevelEndCurrencyView.h"

#include "appservices/haptics/HapticGroups.h"
#include "engine/canvas/Image.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"
#include "ui/components/UIFeedback.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PopSeconds = 0.15f;
constexpr float RiseSeconds = 0.25f;
constexpr float Rise = 45.f;
constexpr float MultiplyIntro = 1.f;
// Shorter than the 0.25 s punch of the counter, so while multiplying each step cuts off the punch
// before it.
constexpr float MultiplyStep = 0.1f;
constexpr float MultiplyOutro = 0.5f;

ParticleEffect Burst() {
    return {.sprite = "particles/spark",
            .bursts = {{14}},
            .shape = ParticleShape::Circle(30.f),
            .lifetime = {0.3f, 0.5f},
            .speed = {300.f, 600.f},
            .size = {24.f, 40.f},
            .color = ParticleColor::OneOf({Tones::Special.face, Tones::Pink.face, Theme::Gold}),
            .drag = 4.f,
            .sizeOverLife = OverLife::Shrink()};
}

} // namespace

Ref<ChaptersLevelEndCurrencyView> ChaptersLevelEndCurrencyView::Build(Node& parent) {
    Draft root(parent, "SeasonCurrency");
    auto& view = root->Add<ChaptersLevelEndCurrencyView>();
    const auto counter = Pill(*root, "PNT", Literal("0"), 110.f).Width(360.f).On(Anchor::Center);
    view._counter = counter.GetNode();
    view._currencyText = counter.label;
    view._currencyTarget = counter.icon.GetNode();
    view._burstVFX = ParticleImage::Build(counter.icon, "Burst", Burst());
    const auto times = Tag(*root, Literal("x2"), Tones::Reward).On(Anchor::Center, 190.f, 50.f).Tilt(-8.f).Hidden();
    view._multiplySequence = times.GetNode();
    const auto flash = Glow(counter, Theme::Gold.WithAlpha(0.7f), 420.f).On(Anchor::Center).Hidden();
    view._separator = flash.GetNode();
    // Moved to the front of the child list so that the glow is drawn behind the pill's icon and
    // text.
    flash.GetNode().SetAsFirstSibling();
    return root.Wake(view);
}

// Tweens are killed before their nodes are hidden, or a glow or tag still animating would carry
// its old scale and alpha changes into the next run. The text stays hidden until the first landing
// calls ShowCount.
void ChaptersLevelEndCurrencyView::Reset() {
    CurrencyCount = 0;
    _currencyText->SetText("0");
    _currencyText->Owner().SetActive(false);
    Tween::KillAll(*_separator);
    _separator->SetActive(false);
    Tween::KillAll(*_multiplySequence);
    _multiplySequence->SetActive(false);
    _separatorPlayed = false;
    _finalValue = false;
}

void ChaptersLevelEndCurrencyView::ShowCount() {
    _currencyText->Owner().SetActive(true);
    _currencyText->SetText(std::to_string(CurrencyCount));
}

void ChaptersLevelEndCurrencyView::Land(int quantity) {
    CurrencyCount += quantity;
    ShowCount();
    PlayCurrencyImpact(false);
    // std::exchange reads and sets the flag in one go, so the glow plays for the first landing and
    // not again until Reset.
    if (!std::exchange(_separatorPlayed, true)) {
        _separator->SetActive(true);
        _separator->SetLocalScale(Vector3(0.4f));
        Tween::Scale(*_separator, 1.f, 0.35f).Ease(Ease::OutBack).Unscaled();
        if (const auto glow = _separator->Get<Image>()) {
            // An earlier run has faded the glow to 0, so its alpha is restored first. The fade
            // waits 0.35 s, the time the scaling takes.
            glow->SetAlpha(1.f);
            Tween::Fade(*glow, 0.f, 0.8f).Delay(0.35f).Unscaled();
        }
    }
}

// Sends a prize from its place on the bar into the counter. The quantity is added when the icon
// arrives, not when the flight starts: with a revealDuration of 0.4 that is 0.25 + 0.4 = 0.65 s
// later. A null view or prize is ignored and adds nothing.
void ChaptersLevelEndCurrencyView::RevealPrize(const Handle<GameplayMilestonesPrizeView>& sourceView,
                                               const Ref<GameplayMilestonesPrize>& prize, float revealDuration,
                                               bool instant) {
    if (!sourceView || !prize) {
        return;
    }
    sourceView->Hide(instant);
    const int quantity = prize->CurrencyAmount.Quantity;
    if (instant) {
        // Flights still in the air check this flag on arrival: they remove their icon but add
        // nothing.
        _finalValue = true;
        Land(quantity);
        return;
    }
    // A copy of the prize's icon rises off the bar, then flies into the counter.
    Node& flyer = Owner().CreateChild("Flying");
    RectTransform::Of(flyer).SetSizeDelta({90.f, 90.f});
    // The position has to be set before the rise is started, because its target is worked out from
    // the flyer's local height.
    flyer.SetPosition(sourceView->Owner().Position());
    const auto icon = Icon(flyer, "PNT", 90.f).On(Anchor::Center);
    Node& picture = icon.GetNode();
    picture.SetLocalScale(Vector3(0.f));
    Tween::Scale(picture, 1.f, PopSeconds).Ease(Ease::OutBack).Unscaled();
    ++_flying;
    Tween::LocalMoveY(flyer, flyer.LocalPosition().y + Rise, RiseSeconds)
        .Ease(Ease::OutQuart)
        .Unscaled()
        .OnComplete(this, [this, flyer = Handle<Node>(flyer), quantity, revealDuration] {
            if (!flyer) {
                return;
            }
            // The counter's position is read here, when the second leg starts, so a counter that
            // moved during the rise is still hit.
            Tween::Move(*flyer, _currencyTarget->Position(), revealDuration)
                .Ease(Ease::InQuart)
                .Unscaled()
                .OnComplete(this, [this, flyer, quantity] {
                    --_flying;
                    if (flyer) {
                        Destroy(*flyer);
                    }
                    if (!_finalValue) {
                        Land(quantity);
                    }
                });
        });
}

void ChaptersLevelEndCurrencyView::PlayCurrencyImpact(bool isMultiply) {
    // Completing the old punch puts the counter back to its resting scale. Without that, quick
    // repeats would each start from a swollen counter and leave it at the wrong size.
    Tween::KillAll(*_counter, /*complete=*/true);
    Tween::PunchScale(*_counter, Vector3(isMultiply ? 0.18f : 0.12f), 0.25f).Unscaled();
    UIFeedback::Play(HapticGroups::Impact, "GM_Land");
    _burstVFX->StopAndClear();
    _burstVFX->Play();
}

Task<> ChaptersLevelEndCurrencyView::Multiply(float multiplier, CancellationToken token) {
    _multiplySequence->SetActive(true);
    _multiplySequence->SetLocalScale(Vector3(0.f));
    Tween::Scale(*_multiplySequence, 1.f, 0.3f).Ease(Ease::OutBack).Unscaled();
    UIFeedback::Play(HapticGroups::None, "ConfettiSmall");
    co_await Delay(MultiplyIntro, token);
    const int start = CurrencyCount;
    // The start value is kept apart because the loop overwrites CurrencyCount. With 12 and a
    // multiplier of 2, delta is 24 - 12 = 12, so the count takes 1.2 s and the whole method about
    // 2.7 s. A delta of 0 or less skips the loop.
    const int delta = Math::RoundToInt(static_cast<double>(multiplier) * start) - start;
    for (int i = 1; i <= delta; ++i) {
        CurrencyCount = start + i;
        ShowCount();
        PlayCurrencyImpact(true);
        co_await Delay(MultiplyStep, token);
    }
    co_await Delay(MultiplyOutro, token);
}

} // namespace Corvel
