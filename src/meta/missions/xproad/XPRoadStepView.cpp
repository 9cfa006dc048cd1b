/*
 * Fills one row of the road from a step's model and runs the shine on the current step. SetData
 * may be called again on the same row, so it first undoes any transition and shine still under
 * way. The lock overlays of neighbouring rows are offset to join into one block, and only the
 * current row loops its shine.
 */
#include "meta/missions/xproad/XPRoadStepView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/xproad/XPRoadBadgeView.h"
#include "meta/missions/xproad/XPRoadTransition.h"

namespace Corvel {

namespace {

constexpr float ShineDelay = 0.7f;
constexpr float ShinePause = 4.f;
constexpr float ShineSeconds = 0.6f;
constexpr float ShineTravel = 1000.f;

} // namespace

void XPRoadStepView::SetData(const XPRoadStepModel& data, LockedOverlayState state) {
    _data = data;
    _badgeReceiver->ResetState();
    _labelReceiver->ResetState();

    const XPRoadRankModel* rank = XPRoadHelper::GetRankModel(data.RankId);
    const bool isCompleted = data.IsCompleted();
    // The whole pill is hidden for a step that costs no XP, not just its text.
    _totalXpText->Owner().Parent()->SetActive(data.TotalXpRequired != 0);
    _totalXpText->SetText(XPRoadHelper::FormatXp(data.TotalXpRequired, false));

    ApplyLockedOverlayState(state);
    _rankLabel->SetData(data);
    if (rank) {
        _badge->SetData(*rank, XPRoadHelper::GetStarLevelFromStep(data.Index));
    }

    const bool isCurrent = _road->CurrentStepIndex() == data.Index;
    // Only completed steps behind the current one hide their share of players.
    _topPlayersText->Owner().SetActive(!isCompleted || isCurrent);
    _effects->SetActive(isCurrent);
    // A share of 0.126 reads as 13. The text is built by a lambda that may outlive this call, so
    // it holds the number by value.
    const int share = Math::RoundToInt(XPRoadHelper::TopPlayersPercentage(data.Index) * 100.f);
    _topPlayersText->SetLocalizedText([share] {
        return Localization::Translate("XPRoadTopPlayers", {{"XP_ROAD_TOP_PLAYERS", std::to_string(share)}});
    });

    _shineSequence.Kill();
    _shineTween.Kill();
    if (isCurrent) {
        _rankLabel->AnimateReflection();
        // A round lasts 4.7 s: the sweep starts after 0.7 s and takes 0.6 s, well inside the
        // pause. It is a tween of its own, which is why it is killed separately.
        _shineSequence = Tween::Sequence()
                             .AppendInterval(ShineDelay)
                             .AppendCallback(this, [this] { PlayShiny(); })
                             .AppendInterval(ShinePause)
                             .Loops(-1)
                             .Link(Owner());
    }
}

void XPRoadStepView::ApplyLockedOverlayState(LockedOverlayState state) const {
    if (!_overlay) {
        return;
    }
    _overlay->Owner().SetActive(state != LockedOverlayState::Unlocked);
    _overlayTail->SetActive(state == LockedOverlayState::FirstLocked || state == LockedOverlayState::SingleLocked);
    float bottom = 0.f;
    float top = 0.f;
    switch (state) {
    case LockedOverlayState::FirstLocked:
        bottom = 0.f;
        top = -FirstLockedOverlayTop;
        break;
    case LockedOverlayState::MiddleLocked:
        bottom = MiddleLockedOverlayBottom;
        top = -MiddleLockedOverlayTop;
        break;
    case LockedOverlayState::LastLocked:
        bottom = LastLockedOverlayBottom;
        top = -LastLockedOverlayTop;
        break;
    case LockedOverlayState::SingleLocked:
        bottom = 0.f;
        top = -LastLockedOverlayTop;
        break;
    case LockedOverlayState::Unlocked:
        return;
    }
    // In a row 300 high, FirstLocked covers 0 to 225, MiddleLocked -75 to 225 and LastLocked -75
    // to 500. Each overlay thus starts where the one in the row below ends. The horizontal offsets
    // stay as the layout set them.
    _overlay->SetOffsets({_overlay->OffsetMin().x, bottom}, {_overlay->OffsetMax().x, top});
}

void XPRoadStepView::PlayShiny() {
    _shineTween.Kill();
    _shine->SetAnchoredPosition({-ShineTravel / 2.f, 0.f});
    _shineTween = Tween::AnchoredMoveX(*_shine, ShineTravel / 2.f, ShineSeconds).Ease(Ease::InOutSine).Link(Owner());
}

void XPRoadStepView::OnDisable() {
    // The loop is started by SetData alone, so enabling the row again does not bring it back.
    _shineSequence.Kill();
    _shineTween.Kill();
}

void XPRoadStepView::OnDestroy() {
    _shineSequence.Kill();
    _shineTween.Kill();
}

} // namespace Corvel
