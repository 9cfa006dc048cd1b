/*
 * Runs the choice of a team as a small state machine. Show resets the panel and starts the intro,
 * the landing of the red badge opens the selection, a press stores the team and starts the
 * choosing animation, and HandOverBadge passes the chosen badge to the main panel and calls the
 * caller back. A tap on the screen shortens the intro or the choosing. _sequence holds the timed
 * step of the current phase, so a skip kills it before doing that step's work itself.
 */
#include "meta/events/teambattle/TeamBattleChooseTeamPanelV2.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/events/teambattle/TeamBadgeView.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleMainPanelV2.h"
#include "meta/events/teambattle/TeamBattleTeamModel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/texts/LabelHelpers.h"

#include <limits>

namespace Corvel {

namespace {

constexpr float FadeSeconds = 0.25f;
constexpr float BadgesDelay = 0.75f;
constexpr float AutoChoiceSeconds = 1.f;
// Counted from the end of the mask's slide and the footer's fade: the badge is handed over 0.5 +
// 0.25 + 3 = 3.75 seconds after the choice unless a tap comes first.
constexpr float HandOverDelay = 3.f;
/// How far the mask slides the chosen colour, as a share of the screen's width: past the far edge, with room for the
/// overshoot of its ease.
constexpr float MaskTravel = 0.75f;

} // namespace

void TeamBattleChooseTeamPanelV2::OnWake() {
    _blueButton->Click.Subscribe(this, [this] { OnTeamSelected(TeamBattleController::BlueTeam); });
    _redButton->Click.Subscribe(this, [this] { OnTeamSelected(TeamBattleController::RedTeam); });
    _autoChoice->Click.Subscribe(this, &TeamBattleChooseTeamPanelV2::AutoSelectTeam);
    _screenTap->Click.Subscribe(this, &TeamBattleChooseTeamPanelV2::SkipAnimations);
    // The way home, as from the battle's own panel: a battle left before its team is chosen asks again next time.
    _backButton->Click.Subscribe(this, [this] {
        if (_mainPanel) {
            // Remembered only when no team is stored; CheckAndShow uses the flag up and does not
            // open the screen by itself that one time.
            TeamBattleController::ChoiceLeft = TeamBattleController::Team() == TeamBattleController::NoTeam;
            _mainPanel->CALLBACK_BUTTON_ON_CLOSE_PRESSED();
        }
    });
    Owner().SetActive(false);
}

// The frame is noted so that SkipAnimations can ignore a tap from the same frame: a phase set in
// frame 100 can be skipped from frame 101 on.
void TeamBattleChooseTeamPanelV2::SetPhase(AnimationPhase phase) {
    _phase = phase;
    _phaseFrame = Time::FrameCount();
}

// Puts back what an earlier choice changed, such as the hidden buttons and the moved mask, so the
// panel can be shown again.
void TeamBattleChooseTeamPanelV2::Show(Action onTeamChosen) {
    _onTeamChosen = std::move(onTeamChosen);
    Owner().SetActive(true);
    _autoChoice->Owner().SetActive(true);
    _buttons->SetAlpha(1.f);
    _buttons->Owner().SetActive(true);
    _panel->SetAlpha(0.f);
    Tween::Fade(*_panel, 1.f, FadeSeconds).Link(Owner());
    _chosenTeamGroup->SetActive(false);
    _footer->SetAlpha(0.f);
    _backgroundMask->SetAnchoredPosition({0.f, 0.f});
    _blueName->SetText(TeamBattleTeamModel::GetTeamName(/*isBlue=*/true));
    _redName->SetText(TeamBattleTeamModel::GetTeamName(/*isBlue=*/false));
    // Must follow both names, since the common size depends on the two texts.
    _teamNames->Refresh();
    _logo->SetLocalScale(Vector3(0.f));
    Tween::Scale(*_logo, 1.f, 0.3f).Ease(Ease::OutBack).Link(Owner());
    _blueBadge->Initialize(/*isBlue=*/true, /*isOur=*/false);
    _redBadge->Initialize(/*isBlue=*/false, /*isOur=*/false);
    SetPhase(AnimationPhase::Intro);
    // A step left from an earlier showing must not fire into the new intro.
    _sequence.Kill();
    _sequence = Tween::DelayedCall(this, BadgesDelay, [this] {
        if (_phase == AnimationPhase::Intro) {
            ShowBadges();
        }
    });
    DelayCall(AutoChoiceSeconds, [this] { _autoChoice->Owner().SetActive(false); });
}

void TeamBattleChooseTeamPanelV2::ShowBadges() {
    _blueBadge->Show(_blueStart, _blueTarget, 5, 1.f, 0.2f, 0.5f);
    // Red carries the callback because it lands last: it starts after 0.3 s against 0.2 s for
    // blue, so both badges are in place when the selection opens.
    _redBadge->Show(_redStart, _redTarget, -5, 1.f, 0.3f, 0.5f, [this] {
        if (_phase == AnimationPhase::Intro) {
            SetPhase(AnimationPhase::Selection);
        }
    });
}

// Does nothing during the selection, where a choice is awaited, or once the phase is None.
void TeamBattleChooseTeamPanelV2::SkipAnimations() {
    if (Time::FrameCount() <= _phaseFrame) {
        return;
    }
    if (_phase == AnimationPhase::Intro) {
        _sequence.Kill();
        _logo->SetLocalScale(Vector3(1.f));
        _blueBadge->ShowImmediate(_blueTarget, 5);
        _redBadge->ShowImmediate(_redTarget, -5);
        // ShowImmediate drops the callback of the red badge that would have opened the selection,
        // so the phase is set here.
        SetPhase(AnimationPhase::Selection);
        return;
    }
    if (_phase == AnimationPhase::Choosing) {
        // Without this the sequence would hand the badge over a second time.
        _sequence.Kill();
        HandOverBadge(/*skipAnimations=*/true);
    }
}

// Stores the team and a fresh seed, then plays the choice. Presses outside the intro and the
// selection are ignored, so a second press cannot change the team.
void TeamBattleChooseTeamPanelV2::OnTeamSelected(int team) {
    // A press while the badges still fly in is a tap on the screen too: it ends the intro, then chooses.
    if (_phase == AnimationPhase::Intro) {
        SkipAnimations();
    }
    if (_phase != AnimationPhase::Selection) {
        return;
    }
    TeamBattleController::SetTeam(team);
    // Stored with the team, so the battle's final scores are drawn from the same numbers each time
    // they are worked out.
    TeamBattleController::SetSeed(Random::Range(0, std::numeric_limits<int>::max()));
    const bool isBlue = team == TeamBattleController::BlueTeam;
    Tween::Sequence()
        .Append(Tween::Fade(*_buttons, 0.f, FadeSeconds))
        .AppendCallback(this, [this] { _buttons->Owner().SetActive(false); })
        .Link(Owner());
    _autoChoice->Owner().SetActive(false);
    _chosenBadge = isBlue ? _blueBadge : _redBadge;
    const Handle<TeamBadgeView> other = isBlue ? _redBadge : _blueBadge;
    _chosenTeamText->SetText(TeamBattleTeamModel::GetTeamName(isBlue));
    _joiningText->SetText(TeamBattleTeamModel::GetJoiningTeamText());
    Tween::Scale(other->Owner(), 0.f, FadeSeconds).Ease(Ease::InBack).Link(Owner());
    // The badge now stands for our team, so it is mirrored by the rule that Initialize uses for
    // our side: blue as drawn, red flipped.
    _chosenBadge->FlipTeamIcon(!isBlue);
    _chosenBadge->Show(nullptr, _chosenTarget, 10, 1.f, 0.f, 2.f, [this] { _chosenTeamGroup->SetActive(true); });
    // Set in the frame of the press, so a screen tap from that same press does not skip the
    // choosing at once.
    SetPhase(AnimationPhase::Choosing);
    // A mask 1000 wide slides to 750 for blue and to -750 for red.
    const float travelWidth = _backgroundMask->Size().x;
    _sequence =
        Tween::Sequence()
            .Append(Tween::AnchoredMoveX(*_backgroundMask, (isBlue ? MaskTravel : -MaskTravel) * travelWidth, 0.5f)
                        .Ease(Ease::OutBack))
            .Append(Tween::Fade(*_footer, 1.f, FadeSeconds))
            .AppendInterval(HandOverDelay)
            .AppendCallback(this, [this] { HandOverBadge(/*skipAnimations=*/false); })
            .Link(Owner());
}

void TeamBattleChooseTeamPanelV2::HandOverBadge(bool skipAnimations) {
    if (_chosenBadge) {
        // Ends a flight still under way, so the main panel receives a badge that has arrived.
        _chosenBadge->CompleteAnimations();
    }
    _chosenTeamGroup->SetActive(true);
    if (_mainPanel) {
        _mainPanel->SetOurTeamBadge(_chosenBadge, skipAnimations);
    }
    SetPhase(AnimationPhase::None);
    // The callback is taken out before it is called, so it runs once even if it shows this panel
    // again.
    if (const Action callback = std::exchange(_onTeamChosen, nullptr)) {
        callback();
    }
}

void TeamBattleChooseTeamPanelV2::AutoSelectTeam() {
    // Offered only during the intro, so it ends the intro as a team's button does.
    if (_phase == AnimationPhase::Intro) {
        SkipAnimations();
    }
    if (_phase != AnimationPhase::Selection) {
        return;
    }
    OnTeamSelected(Random::Range(0, 2) == 0 ? TeamBattleController::RedTeam : TeamBattleController::BlueTeam);
}

// Does nothing on a panel that is already inactive.
void TeamBattleChooseTeamPanelV2::Close() {
    if (!Owner().ActiveSelf()) {
        return;
    }
    Tween::Sequence()
        .AppendInterval(0.25f)
        .Append(Tween::Fade(*_panel, 0.f, 0.5f))
        .AppendCallback(this,
                        [this] {
                            Owner().SetActive(false);
                            if (_chosenBadge) {
                                // The badge lives on in the main panel, at the same place on the
                                // screen, after this panel is switched off.
                                _chosenBadge->Owner().SetParent(_mainPanel->Owner(), /*keepWorldPose=*/true);
                            }
                        })
        .Link(Owner());
}

} // namespace Corvel
