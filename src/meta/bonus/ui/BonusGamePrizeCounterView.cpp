/*
 * Counts the prizes taken in a bonus round, group by group, and animates the strip that shows
 * them. While enabled, the strip listens to the controller's event, and CollectPrize maps a prize
 * to its group, scores that group's element, and opens the background or narrows the padding when
 * due. Fill restores the starting state that CollectPrize reads to decide this. Show, the animated
 * Hide and MoveToRedeemPosition answer paused tweens, so nothing moves until the caller plays
 * them.
 */
#include "meta/bonus/ui/BonusGamePrizeCounterView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/bonus/BonusGameController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.3f;
constexpr float BackgroundSeconds = 0.2f;
constexpr float PaddingSeconds = 0.15f;
// Times count from the start of the opening: the width grows until 0.5, the icon and count pop
// from 0.2 to 0.45, and the number is written at 0.4, while they are still growing.
constexpr float OpenSeconds = 0.5f;
constexpr float OpenIconDelay = 0.2f;
constexpr float OpenIconSeconds = 0.25f;
constexpr float OpenTextAt = 0.4f;
constexpr float BumpScale = 1.2f;
constexpr float BumpSeconds = 0.2f;

} // namespace

// The element

Vector3 BonusGamePrizeCounterElementView::CurrencyAnimationStartPosition() const {
    return _prizeImage->Position();
}

void BonusGamePrizeCounterElementView::Setup() {
    _sequence.Kill();
    _amount = 0;
    _layout->SetMin(HorizontalAxis, 0.f);
    _layout->SetPreferred(HorizontalAxis, 0.f);
    _prizeImage->SetLocalScale(0.f);
    _counterText->Owner().SetLocalScale(0.f);
    _counterText->SetText("0");
}

void BonusGamePrizeCounterElementView::Score(int amount) {
    // Read before the amount is added, or the first prize would look like a later one and skip the
    // opening. An amount of 1 or more marks the element as open even while its width is still
    // growing.
    const bool open = _amount >= 1 || Math::Approximately(_layout->Measure(HorizontalAxis).min, _dimension);
    _amount += amount;
    const std::string text = std::to_string(_amount);
    const Handle<LayoutElement> layout = _layout;
    // Holds the layout's handle and checks it at every step, as the layout may be gone before the
    // tween ends.
    const auto setWidth = [layout](float width) {
        if (layout) {
            layout->SetMin(HorizontalAxis, width);
            layout->SetPreferred(HorizontalAxis, width);
        }
    };
    const float width = _layout->Measure(HorizontalAxis).min;
    // The old sequence's pending text goes with it, but no count is lost, as the new text holds
    // the running total. With 3 and then 2 taken in quick succession, the label may never show 3,
    // but it ends at 5.
    _sequence.Kill();
    _sequence = Tween::Sequence();
    Node& icon = *_prizeImage;
    Node& label = _counterText->Owner();
    if (!open) {
        _sequence.Append(Tween::Value<float>(this, width, _dimension, OpenSeconds, setWidth))
            .Insert(OpenIconDelay, Tween::Scale(icon, 1.f, OpenIconSeconds).Ease(Ease::OutBack))
            .Insert(OpenIconDelay, Tween::Scale(label, 1.f, OpenIconSeconds).Ease(Ease::OutBack))
            .InsertCallback(OpenTextAt, this, [this, text] { _counterText->SetText(text); });
    } else {
        _sequence.Append(Tween::Scale(icon, BumpScale, BumpSeconds).Ease(Ease::OutQuad))
            .Join(Tween::Scale(label, BumpScale, BumpSeconds).Ease(Ease::OutQuad));
        // A prize that comes during the opening has just cut that tween short, so the bump carries
        // the width on from where it stopped.
        if (!Math::Approximately(width, _dimension)) {
            _sequence.Join(Tween::Value<float>(this, width, _dimension, BumpSeconds, setWidth));
        }
        // Both grow together until 0.2, then the icon shrinks until 0.4 and the label until 0.6.
        // The text changes at 0.2, the peak of the bump.
        _sequence.Append(Tween::Scale(icon, 1.f, BumpSeconds).Ease(Ease::InQuad))
            .Append(Tween::Scale(label, 1.f, BumpSeconds).Ease(Ease::InQuad))
            .InsertCallback(BumpSeconds, this, [this, text] { _counterText->SetText(text); });
    }
    _sequence.Link(Owner()).Play();
}

// The strip

void BonusGamePrizeCounterView::OnEnable() {
    if (const auto controller = _controller.TryGet()) {
        controller->OnPrizeCollected.Subscribe(this, &BonusGamePrizeCounterView::CollectPrize);
    }
}

void BonusGamePrizeCounterView::OnDisable() {
    if (const auto controller = _controller.TryGet()) {
        controller->OnPrizeCollected.Unsubscribe(this, &BonusGamePrizeCounterView::CollectPrize);
    }
}

void BonusGamePrizeCounterView::HideInstantly() {
    _strip->SetActive(false);
    _prizeCointaner->SetAnchoredPosition(_startAnchor->AnchoredPosition());
    _prizeCointaner->Owner().SetLocalScale(0.f);
}

void BonusGamePrizeCounterView::Fill() {
    HideInstantly();
    for (const PrizeCounterElement& element : prizes) {
        element.elementView->Setup();
    }
    // A scale of zero is also how CollectPrize knows that the background has yet to open, as the
    // maximum padding tells it that the row has yet to narrow.
    _bgTransform->SetLocalScale(0.f);
    SetLateralPadding(_maxLateralPadding);
}

void BonusGamePrizeCounterView::SetLateralPadding(int padding) {
    Insets insets = _layout->Padding();
    insets.left = static_cast<float>(padding);
    insets.right = static_cast<float>(padding);
    _layout->SetPadding(insets);
}

Tween BonusGamePrizeCounterView::Show() {
    _prizeCointaner->Owner().SetLocalScale(0.f);
    _strip->SetActive(true);
    return Tween::Sequence()
        .Append(Tween::Scale(_prizeCointaner->Owner(), 1.f, PopSeconds).Ease(Ease::OutBack))
        .Link(Owner())
        .Pause();
}

Tween BonusGamePrizeCounterView::Hide(bool instant) {
    if (instant) {
        HideInstantly();
        return {};
    }
    // The reset waits for the shrink to end, so the jump back to the start anchor goes unseen.
    return Tween::Sequence()
        .Append(Tween::Scale(_prizeCointaner->Owner(), 0.f, PopSeconds).Ease(Ease::InBack))
        .AppendCallback(this, [this] { HideInstantly(); })
        .Link(Owner())
        .Pause();
}

Tween BonusGamePrizeCounterView::MoveToRedeemPosition() {
    return Tween::Sequence()
        .Append(Tween::AnchoredMove(*_prizeCointaner, _redeemAnchor->AnchoredPosition(), PopSeconds))
        .Pause();
}

Vector3 BonusGamePrizeCounterView::GetStartingPointForCurrencies(BonusGamePrizeType type) const {
    const BonusGamePrizeType group = BonusGamePrizeTypes::CounterGroup(type);
    const auto found = std::ranges::find_if(prizes, [group](const auto& element) { return element.type == group; });
    return found == prizes.end() ? Vector3(0.f) : found->elementView->CurrencyAnimationStartPosition();
}

Handle<Node> BonusGamePrizeCounterView::GetStartingPointForChest(BonusGamePrizeType type) const {
    const auto found = std::ranges::find_if(prizes, [type](const auto& element) { return element.type == type; });
    return found == prizes.end() ? Handle<Node>{} : Handle<Node>(found->elementView->Owner());
}

void BonusGamePrizeCounterView::CollectPrize(BonusGamePrizeType type, bool isChest, int amount) {
    const BonusGamePrizeType group = BonusGamePrizeTypes::CounterGroup(type);
    if (group == BonusGamePrizeType::Clock) {
        return;
    }
    Handle<BonusGamePrizeCounterElementView> target;
    int shown = 0;
    for (const PrizeCounterElement& element : prizes) {
        if (element.type == group) {
            target = element.elementView;
        }
    }
    for (const PrizeCounterElement& element : prizes) {
        // The target is counted before it scores, while its amount may still be 0. With five
        // groups showing and a prize for a sixth, shown is 6, which meets the default switch count
        // and narrows the padding from 40 to 10.
        if (element.elementView == target || element.elementView->IsActive()) {
            ++shown;
        }
    }
    if (Math::Approximately(_bgTransform->LocalScale().x, 0.f)) {
        Tween::Scale(*_bgTransform, 1.f, BackgroundSeconds).Ease(Ease::OutBack).Link(*_bgTransform);
    }
    if (target) {
        target->Score(isChest ? 1 : amount);
    }
    // Once the tween has moved the padding off its maximum, this test fails, and later prizes
    // leave the padding alone until Fill widens it again.
    if (static_cast<int>(_layout->Padding().left) == _maxLateralPadding && shown >= _paddingSwitchPrizeCount) {
        Tween::Count(this, _maxLateralPadding, _minLateralPadding, PaddingSeconds,
                     [this](std::int64_t padding) { SetLateralPadding(static_cast<int>(padding)); });
    }
}

} // namespace Corvel
