/*
 * Shows the race as two bars with percent texts and player counts, and a logo whose fill compares
 * the teams. Each side's Value holds the share its bar is heading for, not the width on screen, so
 * gains and the logo's ratio come out right while a slide still runs. Initialize has to come
 * first, as it colours and empties both sides. PlayFinishAnimation ends the race and can hand over
 * to the result panel.
 */
#include "meta/events/teambattle/arena/views/TeamBattleProgressViewV2.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"
#include "ui/kit/Theme.h"
#include "ui/progress/ProgressBubblesView.h"
#include "ui/progress/ProgressDividerView.h"

#include <cmath>

namespace Corvel {
namespace {

constexpr float SlideSeconds = 0.2f;
constexpr float PopScale = 1.2f;
constexpr float PopSeconds = 0.1f;
constexpr float SettleSeconds = 0.2f;
/// The text counts half the arena as 50 %.
constexpr float PercentOfGoal = 50.f;
constexpr float FinishSeconds = 0.5f;
constexpr float FinishY = -100.f;
/// How hard the bubbles hurry for a gain, as a share of the goal.
constexpr float BubbleStrengthPerGain = 100.f;
constexpr float LeastBubbleStrength = 0.1f;
constexpr float WinExtraSeconds = 0.1f;
constexpr float LogoDividerX = 65.f;
constexpr float FlattenDelay = 0.25f;
constexpr float GlowShrinkDelay = 0.5f;
constexpr float GlowShrinkSeconds = 0.5f;

} // namespace

void TeamBattleProgressViewV2::Initialize(bool isBlue) {
    _red = TeamBattleController::RedTeamColor;
    _blue = TeamBattleController::BlueTeamColor;
    const Color ours = isBlue ? _blue : _red;
    const Color theirs = isBlue ? _red : _blue;
    const auto paint = [](Side& side, Color color) {
        side.Fill->SetColor(color);
        side.Circle->SetColor(color);
        side.Divider->SetColor(color);
        // Zero seconds makes the bar jump to empty and stops a slide that still runs.
        SetFill(side, 0.f, 0.f);
        // An empty text marks the next one as the first, which SetPercentage shows without a pop.
        side.LastText.clear();
    };
    paint(_ours, ours);
    paint(_theirs, theirs);
    // From here on, the logo, its divider and the percent texts leave the state that
    // PlayFinishAnimation puts them in.
    _logo->SetLocalScale(Vector3(1.f));
    _logo->SetActive(true);
    _logoFill->SetFillAmount(0.5f);
    _logoGlow->SetLocalScale(Vector3(1.f));
    _logoDivider->Owner().SetActive(false);
    _logoDivider->SetAnchoredPosition({});
    _logoDivider->Owner().SetLocalScale(Vector3(1.f));
    _ours.Percent->Owner().SetActive(true);
    _theirs.Percent->Owner().SetActive(true);
}

void TeamBattleProgressViewV2::SetPercentage(float percentage, bool isOurTeam) {
    Side& side = SideOf(isOurTeam);
    // Only the bar stops at the goal; the text below uses the raw value. A percentage of 1.2 fills
    // the bar and reads 60%.
    const float target = std::clamp(percentage, 0.f, 1.f);
    // Has to be read before SetFill overwrites the old value.
    const float gain = target - side.Value;
    SetFill(side, target, SlideSeconds);
    if (gain > 0.f) {
        // A gain of 0.005 gives a strength of 0.5, and 0.01 or more gives the full 1. Tiny gains
        // are lifted to 0.1 so that they still show.
        side.Bubbles->Play(std::clamp(gain * BubbleStrengthPerGain, LeastBubbleStrength, 1.f), SlideSeconds);
        side.Divider->Play(SlideSeconds);
    }
    const std::string text = FormatText("{0}%", static_cast<int>(std::round(percentage * PercentOfGoal)));
    side.Percent->SetText(text);
    // The label pops only when the rounded text changes: 0.501 and 0.505 both read 25%, so a step
    // between them stays still.
    if (text != side.LastText && !side.LastText.empty()) {
        Node& label = side.Percent->Owner();
        Tween::Sequence()
            .Target(label)
            .Append(Tween::Scale(label, PopScale, PopSeconds))
            .Append(Tween::Scale(label, 1.f, SettleSeconds))
            .Link(Owner());
    }
    side.LastText = text;
    const float ours = _ours.Value;
    const float theirs = _theirs.Value;
    // While both sides are empty there is no ratio, and the logo keeps its even half.
    if (ours + theirs > 0.f) {
        // Both branches give our share of the two, with the new target in the place of the side
        // that changed. Ours at 0.6 against 0.2 fills the logo to 0.75.
        Tween::Fill(*_logoFill,
                    isOurTeam ? target / std::max(target + theirs, 1e-3f) : ours / std::max(ours + target, 1e-3f),
                    SlideSeconds)
            .Link(Owner());
    }
}

void TeamBattleProgressViewV2::SetFill(Side& side, float value, float seconds) {
    side.Value = value;
    const Vector2 size{side.FullWidth * value, side.FillRect->SizeDelta().y};
    // An older slide would go on pulling the bar towards its own target, so it is stopped before
    // the new size is set.
    Tween::KillAll(side.FillRect->Owner());
    if (seconds <= 0.f) {
        side.FillRect->SetSizeDelta(size);
        return;
    }
    Tween::SizeDelta(*side.FillRect, size, seconds).Link(side.FillRect->Owner());
}

// The width on screen at this moment, which lags behind Value during a slide.
float TeamBattleProgressViewV2::FillWidth(bool isOurTeam) const {
    return SideOf(isOurTeam).FillRect->SizeDelta().x;
}

void TeamBattleProgressViewV2::SetPlayerCount(int count, bool isOurTeam, bool animate) {
    Side& side = SideOf(isOurTeam);
    side.Count->SetText(FormatText("{0}", count));
    if (animate) {
        Tween::PunchScale(*side.CountIcon, Vector3(0.3f), 0.3f).Link(Owner());
    }
}

void TeamBattleProgressViewV2::PlayFinishAnimation(bool isWin, const Handle<TeamBattleResultPanel>& panel) {
    _ours.Percent->Owner().SetActive(false);
    _theirs.Percent->Owner().SetActive(false);
    Tween::AnchoredMoveY(*_container, FinishY, FinishSeconds).Ease(Ease::OutBack).Link(Owner());
    Tween::Scale(*_logo, 2.f, FinishSeconds).Ease(Ease::OutBack).Link(Owner());
    // The logo goes wholly to one team: full when ours wins, empty when the other does.
    Tween::Fill(*_logoFill, isWin ? 1.f : 0.f, FinishSeconds).Ease(Ease::OutQuad).Link(Owner());
    Node& divider = _logoDivider->Owner();
    divider.SetActive(true);
    Tween::AnchoredMoveX(*_logoDivider, isWin ? LogoDividerX : -LogoDividerX, FinishSeconds)
        .Ease(Ease::OutQuad)
        .Link(Owner());
    // The divider starts to flatten halfway through its slide, at 0.25 s of 0.5 s.
    Tween::ScaleX(divider, 0.f, FinishSeconds).Delay(FlattenDelay).Link(Owner());
    Tween::Scale(*_logoGlow, 0.f, GlowShrinkSeconds).Ease(Ease::InBack).Delay(GlowShrinkDelay).Link(Owner());
    // Without a panel the logo stays on screen, as only the delayed call below hides it.
    if (!panel) {
        return;
    }
    // The delayed call needs a handle of its own, and tests it again because the panel may be gone
    // by then.
    const Handle<TeamBattleResultPanel> shown = panel;
    // On a win the panel comes after 0.6 s, just behind the 0.5 s of the main moves.
    DelayCall(FinishSeconds + (isWin ? WinExtraSeconds : 0.f), [this, shown, isWin] {
        if (shown) {
            shown->Show(isWin);
            shown->DoMoveCrownFromBarToScreen(_logoCrown);
        }
        // Comes after the crown has been passed to the panel, and also when the panel is gone.
        _logo->SetActive(false);
    });
}

} // namespace Corvel
