/*
 * Shows the round's opening or closing banner with a tween made in code. ShowAnimation turns the
 * root on at once and returns a paused sequence; playing that sequence goes through SetTrigger to
 * PlayClip, which starts the visible motion. The clip hides the root again at its end.
 */
#include "meta/bonus/ui/BonusGameAnimationView.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/world/WorldLeagueController.h"

#include <array>
#include <utility>

namespace Corvel {

namespace {

/// The clips, by name, and their lengths in seconds.
constexpr std::array<std::pair<std::string_view, float>, 2> Clips{{{"BonusGameStart", 1.8f}, {"BonusGameEnd", 1.5f}}};

constexpr float PopSeconds = 0.35f;
constexpr float LeaveSeconds = 0.3f;
constexpr Vector3 Hop{0.f, 40.f, 0.f};

} // namespace

float BonusGameAnimationView::GetAnimationClipLength(std::string_view clipName) {
    for (const auto& [name, length] : Clips) {
        if (name == clipName) {
            return length;
        }
    }
    return 0.f;
}

Tween BonusGameAnimationView::ShowAnimation(bool isStart) {
    _isStart = isStart;
    _animator->SetActive(true);
    return isStart ? AnimateStart() : AnimateEnd();
}

Tween BonusGameAnimationView::AnimateStart() {
    // Chooses the figure for both ends of the round: PlayClip looks at which one is active, and
    // AnimateEnd leaves the choice as it was.
    const bool enrolled = WorldLeagueController::UserEnrolled();
    _mascotTransform->SetActive(enrolled);
    _iconTransform->SetActive(!enrolled);
    return Tween::Sequence().AppendCallback(this, [this] { SetTrigger(Start); }).Pause();
}

Tween BonusGameAnimationView::AnimateEnd() {
    return Tween::Sequence().AppendCallback(this, [this] { SetTrigger(End); }).Pause();
}

void BonusGameAnimationView::SetTrigger(std::string_view trigger) {
    const bool isStart = trigger == Start;
    PlayClip(GetAnimationClipLength(isStart ? _startAnimName : _endAnimName), isStart);
}

void BonusGameAnimationView::PlayClip(float length, bool isStart) {
    // Ends a clip still running, whose last step would otherwise hide the new one.
    _clip.Kill();
    _bannerText->SetTerm(isStart ? "BonusGame/Start" : "BonusGame/End");
    Node& root = *_animator;
    Node& figure = *(_mascotTransform->ActiveSelf() ? _mascotTransform : _iconTransform);
    root.SetLocalScale(0.f);
    // What the clip's length leaves after the pop and the exit: 1.8 - 0.35 - 0.3 = 1.15 for the
    // start, 0.85 for the end. The floor of zero covers an unknown name, whose length is 0.
    const float hold = std::max(length - PopSeconds - LeaveSeconds, 0.f);
    _clip = Tween::Sequence()
                .Append(Tween::Scale(root, 1.f, PopSeconds).Ease(Ease::OutBack))
                .Join(Tween::PunchPosition(figure, Hop, PopSeconds + hold * 0.5f, 2, 0.5f))
                .AppendInterval(hold)
                .Append(Tween::Scale(root, 0.f, LeaveSeconds).Ease(Ease::InBack))
                .AppendCallback(this, [this] { Hide(); })
                .Link(Owner());
}

void BonusGameAnimationView::Hide() {
    _clip.Kill();
    _animator->SetActive(false);
}

} // namespace Corvel
