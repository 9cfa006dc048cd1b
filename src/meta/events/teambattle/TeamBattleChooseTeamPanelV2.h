/*
 * Declares the panel that asks for a team and reports back through one callback. The owner links
 * the main panel with SetMainPanel, then calls Show, and calls Close once the choice is done.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class FontsizeSynchronizer;
class Label;
class RectTransform;
class TeamBadgeView;
class TeamBattleMainPanelV2;
class UIButtonView;

/// The choice of a team: both badges fly in, and the chosen one spins to the middle before the race is shown.
class TeamBattleChooseTeamPanelV2 final : public AsyncBehaviour {
public:
    // Runs from Intro through Selection to Choosing, and back to None after the hand-over. Presses
    // and taps are judged by it.
    enum class AnimationPhase { None = 0, Intro = 1, Selection = 2, Choosing = 3 };

    static Ref<TeamBattleChooseTeamPanelV2> Build(Node& parent);

    // Needed before the hand-over: without it the chosen badge is passed to nobody and the back
    // button does nothing.
    void SetMainPanel(Handle<TeamBattleMainPanelV2> panel) { _mainPanel = std::move(panel); }
    void Show(Action onTeamChosen);
    void OnTeamSelected(int team);
    void AutoSelectTeam();
    void Close();
    AnimationPhase Phase() const { return _phase; }

private:
    void OnWake() override;
    void SetPhase(AnimationPhase phase);
    void SkipAnimations();
    void HandOverBadge(bool skipAnimations);
    void ShowBadges();

    Handle<TeamBattleMainPanelV2> _mainPanel;
    Handle<TeamBadgeView> _blueBadge;
    Handle<TeamBadgeView> _redBadge;
    Handle<RectTransform> _blueStart;
    Handle<RectTransform> _blueTarget;
    Handle<RectTransform> _redStart;
    Handle<RectTransform> _redTarget;
    Handle<RectTransform> _chosenTarget;
    Handle<CanvasGroup> _panel;
    Handle<CanvasGroup> _buttons;
    Handle<CanvasGroup> _footer;
    Handle<RectTransform> _backgroundMask;
    Handle<Label> _blueName;
    Handle<Label> _redName;
    /// The two names in one size.
    Handle<FontsizeSynchronizer> _teamNames;
    Handle<Label> _joiningText;
    Handle<Label> _chosenTeamText;
    Handle<Node> _chosenTeamGroup;
    Handle<UIButtonView> _autoChoice;
    Handle<UIButtonView> _blueButton;
    Handle<UIButtonView> _redButton;
    Handle<UIButtonView> _screenTap;
    Handle<UIButtonView> _backButton;
    Handle<Node> _logo;
    // Empty until a team is chosen; one of the two badges above, not a third.
    Handle<TeamBadgeView> _chosenBadge;
    // Emptied as it is called, so each Show gives at most one call.
    Action _onTeamChosen;
    AnimationPhase _phase = AnimationPhase::None;
    // The frame in which _phase was last set.
    int _phaseFrame = 0;
    Tween _sequence;
};

} // namespace Corvel
