/*
 * Runs the result overlay: Show picks one of three sequences, and each begins with ShowBackground,
 * which turns the content on, fades it in and resets its groups. The sequence then turns on the
 * groups it needs, so that call has to come first. Delayed steps run as forgotten tasks on the
 * panel's lifetime token. The event-end sequence starts its own hiding, while the in-game ones
 * stay up until Hide is called. The crown's move is a separate entry that works on a crown handed
 * in by the caller.
 */
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"

#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/events/teambattle/TeamBadgeView.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleTeamModel.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float LoseBadgeDelay = 1.5f;
constexpr float HideDelay = 2.f;
constexpr float ShrinkSeconds = 0.5f;
constexpr float BadgeFlightSeconds = 0.8f;
constexpr float BadgeEffectsSeconds = 1.5f;
constexpr float CrownDepth = -500.f;
constexpr float CrownMoveSeconds = 1.f;
constexpr float CrownSettleSeconds = 0.5f;

// Copies Position, not LocalPosition, so the two nodes need not share a parent.
void PlaceAt(RectTransform& mark, const RectTransform& place) {
    mark.Owner().SetPosition(place.Owner().Position());
}

} // namespace

bool TeamBattleResultPanel::IsRed(int team) {
    return team == TeamBattleController::RedTeam;
}

void TeamBattleResultPanel::Show(bool isWinner) {
    const int team = TeamBattleController::Team();
    // The event-end flag comes first: such a panel shows the win whatever `isWinner` says.
    if (_isEventEnd) {
        ShowEventEndWin(team);
    } else if (isWinner) {
        ShowInGameWin(team);
    } else {
        ShowInGameLose(team);
    }
}

void TeamBattleResultPanel::ShowBackground(bool isWinner) {
    _content->SetActive(true);
    // Alpha drops to 0 before the tween starts, so the content does not flash at full strength
    // when it is turned on.
    _contentCanvasGroup->SetAlpha(0.f);
    Tween::Fade(*_contentCanvasGroup, 1.f, FadeSeconds).Link(Owner());
    Initialize(isWinner, TeamBattleController::Team());
}

void TeamBattleResultPanel::Initialize(bool isWinner, int /*team*/) {
    // Hides the groups left over from an earlier showing. SetResultText then turns one text group
    // back on, and the callers turn on the badge afterwards.
    for (const Handle<Node>& group :
         {_crownGroup, _crownRays, _badgeGroup, _textGroupWon, _textGroupLost, _badgeRays}) {
        group->SetActive(false);
    }
    SetResultText(isWinner);
    SetBackgroundColor(isWinner);
}

void TeamBattleResultPanel::SetResultText(bool isWinner) {
    // Both labels get the name of the controller's team, so on a loss the text names the losing
    // side.
    const std::string name = TeamBattleTeamModel::GetTeamName(/*isBlue=*/!IsRed(TeamBattleController::Team()));
    _teamTextWon->SetText(name);
    _teamTextLost->SetText(name);
    _textGroupWon->SetActive(isWinner);
    _textGroupLost->SetActive(!isWinner);
}

void TeamBattleResultPanel::SetBackgroundColor(bool isWinner) {
    const bool isRed = IsRed(TeamBattleController::Team());
    // The gradient takes the winning team's colour. A red team that wins gives red and one that
    // loses gives blue; a blue team that loses gives false == false, so red.
    const bool redWon = isRed == isWinner;
    _topGradient->SetColor(redWon ? _redColor : _blueColor);
}

Color TeamBattleResultPanel::TopGradientColor() const {
    return _topGradient->GetColor();
}

bool TeamBattleResultPanel::IsShowingWon() const {
    // Both are checked because ActiveSelf tells a node's own state: the text group stays on when
    // HideAsync turns off only the content.
    return _content->ActiveSelf() && _textGroupWon->ActiveSelf();
}

void TeamBattleResultPanel::FlyBadge(int team) {
    // The badge gets its team before it is shown. Callers that move the origin or target mark must
    // do so before this call.
    _teamBadgeView->Initialize(/*isBlue=*/!IsRed(team), /*isOur=*/true);
    _teamBadgeView->Show(_teamBadgeOrigin, _teamBadgeTarget, 2, BadgeFlightSeconds, 0.f, BadgeEffectsSeconds);
}

void TeamBattleResultPanel::ShowEventEndWin(int team) {
    ShowBackground(true);
    _badgeGroup->SetActive(true);
    FlyBadge(team);
    _badgeRays->SetActive(true);
    PersistentConfettiView::TryPlay();
    // Returns at once. The content goes after about 3 seconds: a delay of 2, then a shrink and a
    // fade of 0.5 each.
    Hide();
}

void TeamBattleResultPanel::ShowInGameWin(int team) {
    ShowBackground(true);
    PlaceAt(*_badgeGroup->Get<RectTransform>(), *_topPosition);
    // Origin and target are put on the same mark, so here the badge appears in place instead of
    // travelling. This has to precede FlyBadge, which passes both marks on.
    PlaceAt(*_teamBadgeOrigin, *_progressBarBadgeOrigin);
    PlaceAt(*_teamBadgeTarget, *_progressBarBadgeOrigin);
    PersistentConfettiView::TryPlay();
    _badgeGroup->SetActive(true);
    FlyBadge(team);
}

void TeamBattleResultPanel::ShowInGameLose(int team) {
    ShowBackground(false);
    _badgeGroup->SetActive(false);
    ShowBadgeLater(team, LifetimeToken()).Forget();
}

Task<> TeamBattleResultPanel::ShowBadgeLater(int team, CancellationToken token) {
    co_await Wait::Seconds(LoseBadgeDelay, token);
    _badgeGroup->SetActive(true);
    _teamBadgeView->Initialize(/*isBlue=*/!IsRed(team), /*isOur=*/true);
    _teamBadgeView->BasicShow(_teamBadgeTarget);
}

void TeamBattleResultPanel::Hide() {
    HideAsync(LifetimeToken()).Forget();
}

Task<> TeamBattleResultPanel::HideAsync(CancellationToken token) {
    // The steps run one after another, and the content is turned off only when its fade has ended,
    // so nothing vanishes abruptly.
    co_await Wait::Seconds(HideDelay, token);
    co_await Tween::Scale(*_badgeGroup, 0.f, ShrinkSeconds).Ease(Ease::InBack).Link(Owner()).Await(token);
    co_await Tween::Fade(*_contentCanvasGroup, 0.f, FadeSeconds).Link(Owner()).Await(token);
    _content->SetActive(false);
}

void TeamBattleResultPanel::DoMoveCrownFromBarToScreen(const Handle<RectTransform>& crown) {
    _crown = crown;
    // Crown and target get the same parent, so that the target's local position is a valid goal
    // for the crown's local move. Keeping the world pose prevents a jump on screen.
    Node& parent = Owner().Parent() ? *Owner().Parent() : Owner();
    crown->Owner().SetParent(parent, /*keepWorldPose=*/true);
    _crownTarget->Owner().SetParent(parent, /*keepWorldPose=*/true);
    _crownGroup->SetActive(true);
    for (Node* node : {&crown->Owner(), &_crownTarget->Owner()}) {
        const Vector3 local = node->LocalPosition();
        // Both get the same depth, so the move does not change the crown's z on the way.
        node->SetLocalPosition({local.x, local.y, CrownDepth});
    }
    Node& body = crown->Owner();
    // Read after the change of parent, since keeping the world pose can alter the local scale.
    const Vector3 targetScale = _crownTarget->Owner().LocalScale();
    // For a target scale of 1, the crown moves and grows to 2 during the first second, then
    // settles back to 1 in the next half second. The rays come on at time 0.
    Tween::Sequence()
        .Target(body)
        .Append(Tween::LocalMove(body, _crownTarget->Owner().LocalPosition(), CrownMoveSeconds).Ease(Ease::OutQuad))
        .InsertCallback(0.f, this, [this] { _crownRays->SetActive(true); })
        .Join(Tween::Scale(body, targetScale * 2.f, CrownMoveSeconds).Ease(Ease::OutBack))
        .Append(Tween::Scale(body, targetScale, CrownSettleSeconds).Ease(Ease::OutBack))
        .Link(Owner());
}

} // namespace Corvel
