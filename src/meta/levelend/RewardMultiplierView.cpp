/*
 * Lays out one card per multiplier with an arrow at their foot, and runs the arrow back and forth.
 * The tween that Sweep starts passes a position from 0 to 1 to MoveCursor, which keeps _index on
 * the card under the arrow. A press of the video button raises Click with that index, to be looked
 * up in Multipliers().
 */
#include "meta/levelend/RewardMultiplierView.h"

#include "engine/scene/Template.h"
#include "engine/text/NumberText.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/hud/milestones/GameplayMilestonesMultiplierButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr std::array SegmentTones{Kit::Tones::Mint, Kit::Tones::Special, Kit::Tones::Pink, Kit::Tones::Special,
                                  Kit::Tones::Mint};
constexpr float SweepSeconds = 0.9f;
constexpr float ChosenScale = 1.14f;

} // namespace

std::span<const float> RewardMultiplierView::Multipliers() {
    // Static, because the returned span points into it. With this stand-by the list is never
    // empty, so MoveCursor has a segment to index.
    static constexpr std::array fallback{2.f};
    const std::span<const float> configured = GameplayMilestonesController::Config().RvMultipliers;
    return configured.empty() ? fallback : configured;
}

Ref<RewardMultiplierView> RewardMultiplierView::Build(Node& parent, GameplayMilestonesMultiplierButtonView& button) {
    Draft root(parent, "Multiplier");
    auto& view = Kit::Place(root).Fill().Add<RewardMultiplierView>();
    view._button = button;
    const auto row = Kit::Row(root, 18.f).Fill();
    for (std::size_t i = 0; i < Multipliers().size(); ++i) {
        const auto segment = Kit::Card(row, SegmentTones[i % SegmentTones.size()]).Grow().Tall();
        Kit::Title(segment, Kit::Literal(NumberText::Times(Multipliers()[i])), 56.f).Fill({.bottom = 10.f});
        view._segments.push_back(segment);
    }
    view._cursor = Kit::Symbol(root, "arrow-up", 64.f).On(Anchor::BottomLeft, 0.f, -22.f);
    return root.Wake(view);
}

void RewardMultiplierView::OnWake() {
    _button->Click.Subscribe(this, [this] { Click.Raise(_index); });
}

void RewardMultiplierView::SetShown(bool isShown) {
    Owner().SetActive(isShown);
    if (isShown) {
        _button->SetEnabled(true);
    } else {
        _button->Owner().SetActive(false);
    }
}

void RewardMultiplierView::Sweep() {
    // Ends a sweep that still runs, so that two tweens don't move one cursor. It also turns the
    // button off, so it has to come before the line that turns it on.
    Stop();
    _button->SetActive(true);
    // One pass takes 0.9 seconds, there and back 1.8. Hiding the bar kills the tween, so showing
    // it again needs a new Sweep.
    _sweep = Tween::Progress(this, SweepSeconds, [this](float position) { MoveCursor(position); })
                 .Ease(Ease::InOutSine)
                 .Loops(Tween::Forever, LoopMode::Yoyo)
                 .Unscaled()
                 .Link(Owner(), TweenLink::KillOnDisable);
}

void RewardMultiplierView::Stop() {
    _sweep.Kill();
    _button->SetActive(false);
}

void RewardMultiplierView::MoveCursor(float position) {
    const int count = static_cast<int>(_segments.size());
    _cursor->SetAnchors({position, 0.f}, {position, 0.f});
    // _index still names the enlarged card here, so it shrinks before the index moves on.
    _segments[_index]->SetLocalScale(Vector3(1.f));
    // With five cards, 0.5 gives 2.5 and so card 2. At 1 the product is 5, which the minimum
    // brings back to 4, the last card.
    _index = std::min(static_cast<int>(position * count), count - 1);
    _segments[_index]->SetLocalScale(Vector3(ChosenScale));
}

} // namespace Corvel
