/*
 * Builds three illustrated steps joined by arrows and plays their entrance as one tween sequence.
 * Build fills parallel lists in which one index means the same step throughout. Replay stops what
 * runs, hides everything and then lays out the schedule, an order that lets it start from any
 * half-played state. When a step has arrived, its glow passes from the entrance tweens to two idle
 * animations.
 */
#include "meta/chapters/season/ChaptersExplanationSequence.h"

#include "appservices/haptics/HapticGroups.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/animations/UIScalingAnimation.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Color Invisible{1.f, 1.f, 1.f, 0.f};
constexpr Vector3 HalfSize{0.5f, 0.5f, 1.f};
constexpr float ArrowFeedbackLead = 0.15f;
// Matches the 0.4 seconds in which a glow grows, the longest of its entrance tweens, so the idle
// animations start as it ends.
constexpr float IdleDelay = 0.4f;

} // namespace

ChaptersExplanationSequence::InPopup
ChaptersExplanationSequence::BuildInPopup(const PopupFrame& popup, const std::array<Step, GroupCount>& steps) {
    const Handle<UIButtonView> dimmer = AsButton(popup.dimmer);
    // The dimmer is a button only to catch clicks; it should not shrink under a press as other
    // buttons do.
    dimmer->SetIsScaled(false);
    const Handle<ChaptersExplanationSequence> sequence = Build(popup, steps);
    return {.sequence = sequence, .closeButton = CloseButton(popup), .dimmer = dimmer};
}

ChaptersExplanationSequence& ChaptersExplanationSequence::Build(Node& panel,
                                                                const std::array<Step, GroupCount>& steps) {
    auto& sequence = panel.Add<ChaptersExplanationSequence>();
    const auto column = Column(panel, 6.f).Pad({.left = 20.f, .right = 20.f});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // An arrow goes before each step but the first, so arrow i leads from step i to step i +
        // 1, and three steps get two arrows.
        if (i > 0) {
            const auto arrow = Symbol(column, "arrow-down", 64.f).Height(70.f);
            sequence._arrows.emplace_back(*arrow);
        }
        const auto group = FadeGroup(column, "Step" + std::to_string(i)).Height(300.f);
        sequence._groups.emplace_back(*group);
        sequence._transforms.emplace_back(group.GetRect());
        const auto glow = Glow(group, steps[i].glow.face.WithAlpha(0.8f), 260.f).On(Anchor::Top, 0.f, -100.f);
        sequence._glows.emplace_back(*glow);
        // Kept because WarmupAnimation sets the glow's colour anew at each replay and needs the
        // original hue.
        sequence._glowColors.push_back(glow->GetColor());
        auto& fade = glow.Add<UIFadingAnimation>();
        fade.Alpha = 0.45f;
        fade.Duration = 1.6f;
        sequence._glowFadeIdle.emplace_back(fade);
        auto& pulse = glow.Add<UIScalingAnimation>();
        pulse.ScaleFactor = Vector3(1.12f);
        pulse.Duration = 1.2f;
        sequence._glowScaleIdle.emplace_back(pulse);
        Icon(group, steps[i].icon, 150.f).On(Anchor::Top, 0.f, -100.f);
        const auto words =
            Text(group, std::string(steps[i].term), 44.f).Size(760.f, 110.f).At(Anchor::Bottom).Align(Anchor::Center);
        words->SetWrapping(true);
        sequence._descriptions.emplace_back(*words);
    }
    return sequence;
}

void ChaptersExplanationSequence::Replay() {
    Kill();
    WarmupAnimation();
    AnimateAppearance();
}

// Puts each part into its hidden starting state. AnimateAppearance tweens from there, so it must
// come second.
void ChaptersExplanationSequence::WarmupAnimation() {
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        _groups[i]->SetAlpha(0.f);
        _transforms[i]->Owner().SetLocalScale(HalfSize);
        _glows[i]->SetColor(_glowColors[i].WithAlpha(0.f));
        _glows[i]->Owner().SetLocalScale(Vector3(0.f));
        // The idle animations drive the same alpha and scale as the entrance tweens and must be
        // off while those run.
        _glowFadeIdle[i]->SetEnabled(false);
        // The idle animations take full alpha and full size as their base, where the entrance
        // ends, and not the zeros set here.
        _glowFadeIdle[i]->OverrideInitialAlpha(1.f);
        _glowScaleIdle[i]->SetEnabled(false);
        _glowScaleIdle[i]->OverrideInitialScale(Vector3(1.f));
        _descriptions[i]->Owner().SetLocalScale(HalfSize);
        _descriptions[i]->SetColor(_descriptions[i]->GetColor().WithAlpha(0.f));
    }
    for (const Handle<Image>& arrow : _arrows) {
        arrow->SetColor(Invisible);
        arrow->Owner().SetLocalScale(Vector3(0.f));
    }
}

// Steps start at 0, 0.65 and 1.3 seconds and arrows at 0.5 and 1.15, so an arrow comes half a
// second after its step and 0.15 before the next. The last tween, the third step's words growing,
// ends at 1.3 + 0.2 + 0.3 = 1.8 seconds.
void ChaptersExplanationSequence::AnimateAppearance() {
    // Unscaled time keeps the steps appearing even when the game's time is slowed or stopped.
    _animation = Tween::Sequence().Unscaled();
    AnimateGroup(0, 0.f);
    AnimateArrow(0, GroupDelay);
    AnimateGroup(1, 0.65f);
    AnimateArrow(1, 1.15f);
    AnimateGroup(2, 1.3f);
    // Drops the finished tween, so that IsAnimating no longer counts it.
    _animation.OnComplete(this, [this] { _animation = {}; });
}

// Leaves the parts as they stand in mid-flight; the next Replay resets them.
void ChaptersExplanationSequence::Kill() {
    _animation.Kill();
    _animation = {};
}

void ChaptersExplanationSequence::AnimateGroup(std::size_t index, float delay) {
    // The schedule names fixed indices, so a step that was not built is passed over.
    if (index >= _groups.size()) {
        return;
    }
    Node& group = _transforms[index]->Owner();
    Image& glow = *_glows[index];
    Label& words = *_descriptions[index];
    _animation.InsertCallback(delay, this, [this] { PlayGroupAppearedFeedback(); });
    _animation.Insert(delay, Tween::Fade(*_groups[index], 1.f, 0.2f).Ease(Ease::OutCubic));
    _animation.Insert(delay, Tween::Scale(group, 1.f, 0.3f).Ease(Ease::OutBack));
    _animation.Insert(delay, Tween::Fade(glow, 1.f, 0.3f).Ease(Ease::OutSine));
    _animation.Insert(delay, Tween::Scale(glow.Owner(), 1.f, 0.4f).Ease(Ease::OutBack));
    // The words follow their picture by LabelDelay: for the step at 0.65 seconds they start at
    // 0.85.
    _animation.Insert(delay + LabelDelay, Tween::Fade(words, 1.f, 0.2f).Ease(Ease::OutCubic));
    _animation.Insert(delay + LabelDelay, Tween::Scale(words.Owner(), 1.f, 0.3f).Ease(Ease::OutBack));
    _animation.InsertCallback(delay + IdleDelay, this, [this, index] {
        _glowFadeIdle[index]->SetEnabled(true);
        _glowScaleIdle[index]->SetEnabled(true);
    });
}

void ChaptersExplanationSequence::AnimateArrow(std::size_t index, float delay) {
    if (index >= _arrows.size()) {
        return;
    }
    Image& arrow = *_arrows[index];
    // The feedback leads the arrow: for the one at 0.5 seconds it plays at 0.35. A delay shorter
    // than the lead would put it before the sequence's start.
    _animation.InsertCallback(delay - ArrowFeedbackLead, this, [this] { PlayArrowAppearedFeedback(); });
    _animation.Insert(delay, Tween::Fade(arrow, 1.f, 0.1f).Ease(Ease::OutCubic));
    _animation.Insert(delay, Tween::Scale(arrow.Owner(), 1.f, 0.2f).Ease(Ease::OutCubic));
}

void ChaptersExplanationSequence::PlayGroupAppearedFeedback() const {
    UIFeedback::Play(HapticGroups::UiSmallImpact, "Tap");
}

void ChaptersExplanationSequence::PlayArrowAppearedFeedback() const {
    UIFeedback::Play(HapticGroups::UiSmallImpact, "CharInfoScroll");
}

} // namespace Corvel
