/*
 * Shows a day's prize, how many of its missions are claimed and the claim button, in colours
 * chosen by the reward and the day's state. SetData draws all of it from the day; UpdateProgress
 * and Complete then change parts of it, and SetClaimed draws it again from the same day.
 * ApplyTheme also picks the idle effect that OnUpdate moves frame by frame. The arrow view works
 * apart from this: it follows a target sideways and shrinks near its parent's edges.
 */
#include "meta/missions/weekly/MissionsPrizePanelView.h"

#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/runtime/Time.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "meta/missions/weekly/MissionUiTheme.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIGradient.h"
#include "ui/kit/parts/Plate.h"
#include "ui/toasts/ToastController.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float ProgressSeconds = 0.3f;
constexpr float ThemeSeconds = 0.2f;
constexpr float PatternSwapSeconds = 0.1f;
constexpr float PatternAlpha = 0.16f;
constexpr float SplashAlpha = 0.35f;
constexpr float DotAlpha = 0.55f;
constexpr float TitleSeconds = 0.2f;
constexpr int LastDayIndex = 6;

} // namespace

// Full size between the margins, falling to 0 over FadeWidth beyond them: half a FadeWidth past a
// margin gives 0.5. The right-hand branch begins 10 units early, where the distance is still
// negative, and the clamp holds the scale at 1 there.
float MissionsPrizePanelArrowView::ScaleAt(float anchoredX, float parentWidth) {
    float distance = 0.f;
    if (anchoredX < EdgeMargin) {
        distance = EdgeMargin - anchoredX;
    } else if (anchoredX > parentWidth - EdgeMargin - 10.f) {
        distance = anchoredX - parentWidth + EdgeMargin;
    } else {
        return 1.f;
    }
    return std::clamp(1.f - distance / FadeWidth, 0.f, 1.f);
}

// With `smooth` the target is only stored and OnUpdate leaves the arrow alone, until a call
// without it turns the following on.
void MissionsPrizePanelArrowView::SetTarget(const Handle<RectTransform>& target, bool smooth) {
    _target = target;
    _followTarget = !smooth;
}

void MissionsPrizePanelArrowView::OnUpdate() {
    if (!_followTarget || !_target || !_rect || !_parentRect) {
        return;
    }
    Node& arrow = _rect->Owner();
    const Vector3 position = arrow.Position();
    // Only x is taken from the target, in world space, so the two needn't share a parent. The
    // scale is worked out after the move because it reads the anchored x that the move has
    // changed.
    arrow.SetPosition(Vector3(_target->Owner().Position().x, position.y, position.z));
    const float scale = ScaleAt(_rect->AnchoredPosition().x, _parentRect->GetRect().width);
    arrow.SetLocalScale(Vector3(scale, scale, 1.f));
}

void MissionsPrizePanelView::OnWake() {
    _claimButton->Click.Subscribe(this, &MissionsPrizePanelView::ClaimPrize);
}

// Without a day the key is translated directly.
std::string MissionsPrizePanelView::DayText(const std::string& key) const {
    return _day ? _day->Sentence(key) : Localization::Translate(key);
}

void MissionsPrizePanelView::ClaimPrize() {
    if (!_day) {
        return;
    }
    // Raising Claim changes nothing on the panel; SetClaimed can draw the claimed state
    // afterwards.
    if (_day->IsClaimable()) {
        Claim.Raise(_day);
        return;
    }
    // The claim waits for every mission of the day; a claimed day says nothing more.
    if (!_day->IsClaimed()) {
        if (const auto toasts = ServiceController::TryGet<ToastController>()) {
            toasts->Show(DayText("WeeklyMissions/toast_complete_missions_first"), 0.f,
                         ToastController::DefaultOrderInLayer);
        }
    }
}

// Falls back to the origin when there is no reward rect.
Vector3 MissionsPrizePanelView::CurrencyPosition() const {
    return _rewardRect ? _rewardRect->Owner().Position() : Vector3(0.f);
}

// The plate's tone, the idle effect and the gradient change at once either way; `instantly`
// decides only whether the pattern and the tints take their time.
void MissionsPrizePanelView::ApplyTheme(const MissionUiTheme& theme, bool instantly) {
    const Color background = MissionUiTheme::GetColor(theme, CustomizableElement::Background);
    _background->SetTone({background, MissionUiTheme::GetColor(theme, CustomizableElement::Shadow)});
    const Color glow = MissionUiTheme::GetColor(theme, CustomizableElement::Glow).WithAlpha(0.6f);
    const Color arrow = MissionUiTheme::GetColor(theme, CustomizableElement::Arrow);
    const Color splash = MissionUiTheme::GetColor(theme, CustomizableElement::Splashes).WithAlpha(SplashAlpha);
    const Color dot = MissionUiTheme::GetColor(theme, CustomizableElement::Dots).WithAlpha(DotAlpha);
    // The diamond shows but keeps still.
    _ongoingIdle = theme.IdleEffect <= 3 ? theme.IdleEffect : 0;
    // All four compare the same value, so at most one effect shows, and 0 shows none. The glow
    // comes on with any effect, or with the flare alone.
    _idleWaves->Owner().SetActive(theme.IdleEffect == 1);
    _idleSparkles->SetActive(theme.IdleEffect == 2);
    _idleSpiral->SetActive(theme.IdleEffect == 3);
    _idleDiamond->SetActive(theme.IdleEffect == 4);
    _glow->Owner().SetActive(theme.Flare || theme.IdleEffect != 0);
    _claimShiny->SetEnabled(theme.Flare);
    _backgroundGradient->SetEnabled(theme.BackgroundGradient);
    if (theme.BackgroundGradient) {
        _backgroundGradient->SetColors(arrow, background);
    }
    // Without a gradient the face's own colour shows through; with one, it tints a white background.
    const Color face = theme.BackgroundGradient ? Colors::White : background.WithAlpha(0.f);
    if (instantly) {
        // A swap still waiting from an earlier theme would put that theme's pattern over this one.
        _patternSwap.Kill();
        SetPattern(theme.Background);
        _backgroundImage->SetColor(face);
        _glow->SetColor(glow);
        _arrowImage->SetColor(arrow);
        for (const auto& image : _splashes) {
            image->SetColor(splash);
        }
        for (const auto& image : _dots) {
            image->SetColor(dot);
        }
        return;
    }
    _patternSwap.Kill();
    const std::string_view pattern = theme.Background;
    // Changes the pattern at 0.1 s, halfway through the 0.2 s tints. The callback holds a view and
    // not a copy, so the characters behind the theme's name must last until then.
    _patternSwap = Tween::DelayedCall(this, PatternSwapSeconds, [this, pattern] { SetPattern(pattern); });
    Tween::Tint(*_backgroundImage, face, ThemeSeconds);
    Tween::Tint(*_glow, glow, ThemeSeconds);
    Tween::Tint(*_arrowImage, arrow, ThemeSeconds);
    for (const auto& image : _splashes) {
        Tween::Tint(*image, splash, ThemeSeconds);
    }
    for (const auto& image : _dots) {
        Tween::Tint(*image, dot, ThemeSeconds);
    }
}

// An empty name hides the pattern and leaves its last sprite in place.
void MissionsPrizePanelView::SetPattern(std::string_view art) {
    _pattern->Owner().SetActive(!art.empty());
    if (!art.empty()) {
        _pattern->SetSprite(Art::Get(art));
        _pattern->SetColor(Colors::White.WithAlpha(PatternAlpha));
    }
}

void MissionsPrizePanelView::OnUpdate() {
    const float delta = Time::Delta();
    if (_ongoingIdle == 3) {
        float angle = _idleSpiral->LocalEulerAngles().z + SpiralDegreesPerSecond * delta;
        // 359 + 3 becomes 2, not 0, so the turn keeps its pace. The inner spiral loses two whole
        // turns at the same moment and doesn't jump either.
        if (angle > 360.f) {
            angle -= 360.f;
        }
        _idleSpiral->SetLocalEulerAngles({0.f, 0.f, angle});
        // The inner one turns the other way: against its parent's turn, and as far again.
        _idleSpiralInternal->SetLocalEulerAngles({0.f, 0.f, -2.f * angle});
    } else if (_ongoingIdle == 1) {
        float x = _idleWaves->AnchoredPosition().x + WavesUnitsPerSecond * delta;
        if (x > WavesWrap) {
            // Taking the wrap off, rather than going back to 0, keeps the overshoot and so an even
            // speed.
            x -= WavesWrap;
        }
        Transforms::SetAnchoredX(*_idleWaves, x);
    }
}

// A null day is stored, so that taps do nothing, but the panel goes on showing what it had.
void MissionsPrizePanelView::SetData(const Handle<MissionDayModel>& day, bool instantly) {
    _day = day;
    if (!day) {
        return;
    }
    // Means that the day's prize has been claimed, not merely that its missions are done.
    const bool completed = day->State() == DayStates::Claimed;
    const bool claimable = day->IsClaimable();
    const CurrencyAmount reward = day->Reward();
    ApplyTheme(MissionUiTheme::GetTheme(reward, completed, claimable), instantly);
    _title->Owner().SetActive(!completed);
    _completeTitle->Owner().SetActive(completed);
    _progress->SetActive(!completed);
    _claimButton->Owner().SetActive(!completed);
    _claimBubble->SetActive(!completed && claimable);
    // Until every mission is claimed the claim looks locked, and a tap says what is missing.
    _claimPlate->SetLocked(!claimable);
    _claimedMark->SetActive(completed);
    if (completed) {
        // The last day of the week closes with the week's own message.
        _completeTitle->SetText(DayText(day->Index() == LastDayIndex ? "WeeklyMissions/completed_week"
                                                                     : "WeeklyMissions/completed_all_missions_title"));
        _rewardRect->Owner().SetActive(false);
        // Has to come after ApplyTheme, which may have switched the glow on.
        _glow->Owner().SetActive(false);
        return;
    }
    _title->SetText(DayText("WeeklyMissions/complete_all_missions_desc"));
    _title->Owner().SetLocalScale(1.f);
    _rewardRect->Owner().SetActive(true);
    _rewardView->SetData(reward);
    // The bar jumps to its value even when the theme fades in.
    SetProgress(true);
    // Comes after the title is set, because Complete puts its own text in place of it.
    if (claimable && day->State() == DayStates::Current) {
        Complete(true);
    }
    if (!instantly) {
        _panel->SetLocalScale(0.92f);
        Tween::Scale(*_panel, 1.f, ThemeSeconds).Ease(Ease::OutBack).Link(*_panel);
    }
}

// Takes the day as claimable without asking it, so the panel turns to its claimable look whenever
// this is called. SetData uses the instant way for a day that is already claimable.
void MissionsPrizePanelView::Complete(bool instantly) {
    if (!_day) {
        return;
    }
    ApplyTheme(MissionUiTheme::GetTheme(_day->Reward(), false, true), instantly);
    _claimBubble->SetActive(true);
    _claimPlate->SetLocked(false);
    Node& title = _title->Owner();
    const std::string text = DayText("WeeklyMissions/completed_all_missions_title");
    if (instantly) {
        _title->SetText(text);
        title.SetLocalScale(1.f);
        return;
    }
    Node& bubble = *_claimBubble;
    bubble.SetLocalScale(0.f);
    Tween::Scale(bubble, 1.f, TitleSeconds).Ease(Ease::OutBack).Link(bubble);
    // The text changes at 0.2 s, while the title is at scale 0, and the new one has grown in by
    // 0.4 s.
    Tween::Sequence()
        .Append(Tween::Scale(title, 0.f, TitleSeconds))
        .AppendCallback(this, [this, text] { _title->SetText(text); })
        .Append(Tween::Scale(title, 1.f, TitleSeconds))
        .Link(title);
}

// Two of five fills 0.4 of the bar. A target of 0 fills it all, which also avoids the division by
// zero.
void MissionsPrizePanelView::UpdateProgress(int current, int target, bool instantly) {
    const float ratio = target <= 0 ? 1.f : static_cast<float>(current) / static_cast<float>(target);
    _progressText->SetText(std::to_string(current) + " / " + std::to_string(target));
    // An earlier fill still running would otherwise pull the bar away from the new value.
    Tween::KillAll(*_progressFill);
    if (instantly) {
        _progressFill->SetFillAmount(ratio);
        return;
    }
    Tween::Fill(*_progressFill, ratio, ProgressSeconds).Ease(Ease::OutCubic);
}

// Counts claimed missions, so one that is complete but not yet claimed doesn't move the bar.
void MissionsPrizePanelView::SetProgress(bool instantly) {
    if (_day) {
        UpdateProgress(_day->ClaimedMissionsCount(), static_cast<int>(_day->Missions.size()), instantly);
    }
}

// The day must already report itself as claimed, since SetData reads its state afresh.
void MissionsPrizePanelView::SetClaimed() {
    SetData(_day, true);
}

} // namespace Corvel
