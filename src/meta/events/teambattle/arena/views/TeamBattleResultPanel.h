/*
 * Declares the result overlay, whose handles Build fills in and whose Show methods animate them.
 * Show chooses the sequence from the win flag and from a mode fixed at Build; the single sequences
 * can also be called directly with a team. Hide and the crown's move run alongside these and use
 * the same content and groups.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class RectTransform;
class TeamBadgeView;

/// The overlay that tells a team's win or loss: after a match, and with a flying badge at the end of the event.
class TeamBattleResultPanel final : public AsyncBehaviour {
public:
    static Ref<TeamBattleResultPanel> Build(Node& parent, bool isEventEnd);

    void Show(bool isWinner);
    void ShowEventEndWin(int team);
    void ShowInGameWin(int team);
    void ShowInGameLose(int team);
    void ShowBackground(bool isWinner);
    void Initialize(bool isWinner, int team);
    void SetResultText(bool isWinner);
    void SetBackgroundColor(bool isWinner);
    void Hide();
    void DoMoveCrownFromBarToScreen(const Handle<RectTransform>& crown);

    Color TopGradientColor() const;
    bool IsShowingWon() const;

private:
    static bool IsRed(int team);
    void FlyBadge(int team);
    Task<> ShowBadgeLater(int team, CancellationToken token);
    Task<> HideAsync(CancellationToken token);

    bool _isEventEnd = false;
    Handle<Node> _content;
    Handle<CanvasGroup> _contentCanvasGroup;
    Handle<RectTransform> _topPosition;
    Handle<RectTransform> _teamBadgeOrigin;
    // An in-game win moves this mark and the origin onto `_progressBarBadgeOrigin`.
    Handle<RectTransform> _teamBadgeTarget;
    Handle<RectTransform> _progressBarBadgeOrigin;
    // The crown's move takes this mark out of the content, to the parent that the crown gets.
    Handle<RectTransform> _crownTarget;
    Handle<Node> _badgeGroup;
    Handle<Node> _badgeRays;
    Handle<Node> _crownGroup;
    Handle<Node> _crownRays;
    Handle<Image> _topGradient;
    Handle<TeamBadgeView> _teamBadgeView;
    Handle<Node> _textGroupWon;
    Handle<Node> _textGroupLost;
    Handle<Label> _teamTextWon;
    Handle<Label> _teamTextLost;
    // Build sets this to the panel's own crown icon; DoMoveCrownFromBarToScreen replaces it with
    // the crown it is given.
    Handle<RectTransform> _crown;
    Color _redColor = Colors::Red;
    Color _blueColor = Colors::Blue;
};

} // namespace Corvel
