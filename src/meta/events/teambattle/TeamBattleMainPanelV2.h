/*
 * Declares the panel for a running battle or one to be redeemed, with the handles and flags behind
 * it. Its opener may first hand over a chosen badge and the panel for choosing a team, then calls
 * Show, which uses both.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/data/DateTime.h"
#include "meta/events/teambattle/TeamBattleController.h"

#include <optional>
#include <vector>

namespace Corvel {

class FontsizeSynchronizer;
class Image;
class Label;
class ProgressBubblesView;
class RectTransform;
class RewardView;
class TeamBadgeView;
class TeamBattleChooseTeamPanelV2;
class TeamBattleIconImpactView;
class TeamBattleResultPanel;
class UIButtonView;

/// The race of the two teams: names, badges, scores, the time left or the prize, and the buttons to play or claim.
class TeamBattleMainPanelV2 final : public AsyncBehaviour {
public:
    static Ref<TeamBattleMainPanelV2> Build(Node& parent);

    void Show(DateTime eventEndDate, bool redeem);
    void Hide();
    void SetOurTeamBadge(const Handle<TeamBadgeView>& badge, bool skipAnimations);
    void CrownImpact();
    TimeSpan GetTimeLeft() const;
    // May be left unset; the intro closes this panel only if there is one.
    void SetChooseTeamPanel(Handle<TeamBattleChooseTeamPanelV2> panel) { _chooseTeamPanel = std::move(panel); }

    void CALLBACK_BUTTON_ON_START_MATCH_PRESSED();
    void CALLBACK_BUTTON_ON_CLOSE_PRESSED();
    void CALLBACK_BUTTON_ON_REDEEM_PRESSED();

private:
    void OnWake() override;
    void SetView(bool redeem);
    void ShowBadges();
    void ShowScores(bool redeem);
    void FadeNamesIn() const;
    void PlayIntro(bool ourTeamRed);
    void FillRewardCards();
    void StartMatch();
    Task<> RunCountdown(CancellationToken token);

    CachedService<TeamBattleController> _controller;
    Handle<TeamBattleChooseTeamPanelV2> _chooseTeamPanel;
    Handle<ProgressBubblesView> _ourBubbles;
    Handle<TeamBadgeView> _ourBadge;
    Handle<TeamBadgeView> _theirBadge;
    Handle<RectTransform> _ourBadgeTarget;
    Handle<RectTransform> _theirBadgeTarget;
    Handle<Node> _logo;
    Handle<Node> _inProgressGroup;
    Handle<Node> _redeemGroup;
    Handle<UIButtonView> _backButton;
    Handle<Image> _redBackground;
    Handle<Image> _blueBackground;
    Handle<Image> _rewardPanelBackground;
    Handle<Image> _ourBar;
    Handle<Image> _theirBar;
    Handle<Label> _timerText;
    Handle<Label> _totalPlayersText;
    Handle<Label> _ourScoreText;
    Handle<Label> _theirScoreText;
    Handle<Label> _ourTeamName;
    Handle<Label> _theirTeamName;
    /// The two names in one size.
    Handle<FontsizeSynchronizer> _teamNames;
    Handle<Label> _redeemText;
    Handle<Node> _middlePanelBackground;
    Handle<UIButtonView> _startButton;
    Handle<UIButtonView> _redeemButton;
    // Its fill amount is our share of both scores, from 0 to 1.
    Handle<Image> _scoreSlider;
    Handle<Node> _crown;
    Handle<TeamBattleIconImpactView> _iconImpact;
    Handle<TeamBattleResultPanel> _resultPanel;
    std::vector<Handle<RewardView>> _rewardCards;
    // The order here is the order in which they pop in.
    std::vector<Handle<Node>> _stageObjects;
    // Stands in for _ourBadge while set; null when the panel uses its own.
    Handle<TeamBadgeView> _chosenBadge;
    // Empty until the first Show; CrownImpact does nothing while it is.
    std::optional<TeamBattleData> _lastData;
    // Set by a match start or a close; while true, presses on both buttons are ignored.
    bool _isClosing = false;
    bool _skipBadgeAnimations = false;
    // Must match the way the background is flipped now, since SetView negates its x scale only
    // when this value changes.
    bool _isMirrored = false;
    // Lets only the first press on the redeem button through until the next Show.
    bool _redeemed = false;
};

} // namespace Corvel
