/*
 * Connects the running match to the screen. Opening sets the starting state of the progress view
 * and the minimap, then subscribes to the match, whose events go on to the progress view and, at
 * the end, to the result panel. Closing undoes the subscriptions on the same match object, which
 * is why its handle is kept between the two.
 */
#include "meta/events/teambattle/arena/views/TeamBattleGameplayViewV2.h"

#include "engine/scene/Node.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/views/TeamBattleProgressViewV2.h"
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"
#include "meta/events/teambattle/arena/views/TeamBattleVisualFeedback.h"

namespace Corvel {

void TeamBattleGameplayViewV2::OnOpen() {
    // Must come before the percentages: it empties the last texts, so the first "0%" appears
    // without a pop.
    _progress->Initialize(Data().IsOurTeamBlue);
    _progress->SetPercentage(0.f, true);
    _progress->SetPercentage(0.f, false);
    if (const auto zones = ServiceController::TryGet<TeamBattleZoneManager>()) {
        // The starting counts are set without the punch on the icon, which is for changes during
        // the match.
        _progress->SetPlayerCount(static_cast<int>(zones->Players().size()), true, false);
        _progress->SetPlayerCount(static_cast<int>(zones->Enemies().size()), false, false);
    }
    _minimap->Activate();
    _minimap->TintFrame(Data().IsOurTeamBlue ? TeamBattleController::BlueTeamColor
                                             : TeamBattleController::RedTeamColor);
    // Without a match the screen still opens, but keeps its starting values.
    _match = ServiceController::TryGet<TeamBattleGameplay>();
    if (_match) {
        _match->PercentageChanged.Subscribe(this, &TeamBattleGameplayViewV2::OnPercentageChanged);
        _match->PlayerCountChanged.Subscribe(this, &TeamBattleGameplayViewV2::OnPlayerCountChanged);
        _match->MatchFinished.Subscribe(this, &TeamBattleGameplayViewV2::OnMatchFinished);
    }
}

void TeamBattleGameplayViewV2::OnClose() {
    _minimap->Deactivate();
    if (_match) {
        _match->PercentageChanged.Unsubscribe(this, &TeamBattleGameplayViewV2::OnPercentageChanged);
        _match->PlayerCountChanged.Unsubscribe(this, &TeamBattleGameplayViewV2::OnPlayerCountChanged);
        _match->MatchFinished.Unsubscribe(this, &TeamBattleGameplayViewV2::OnMatchFinished);
    }
    // Emptied only after the unsubscribing above; the next opening looks the match up afresh.
    _match.Reset();
}

void TeamBattleGameplayViewV2::OnPercentageChanged(float percentage, bool isOurTeam) {
    _progress->SetPercentage(percentage, isOurTeam);
}

void TeamBattleGameplayViewV2::OnPlayerCountChanged(int count, bool isOurTeam, bool animate) {
    _progress->SetPlayerCount(count, isOurTeam, animate);
}

void TeamBattleGameplayViewV2::OnMatchFinished(bool isWin) {
    // On a win only the background comes up now, and the progress view gets the panel to show it
    // once its own animation has run. On a loss the panel shows at once, and the null handle keeps
    // the progress view from showing it a second time.
    if (isWin) {
        _resultPanel->ShowBackground(true);
        _progress->PlayFinishAnimation(true, _resultPanel);
    } else {
        _resultPanel->Show(false);
        _progress->PlayFinishAnimation(false, nullptr);
    }
}

void TeamBattleGameplayViewV2::ShowFeedback(Color color, const std::string& text) {
    // A message that comes while the screen is closed is dropped, not kept for the next opening.
    if (!_feedbackParent || !IsOpen()) {
        return;
    }
    const Ref<TeamBattleVisualFeedback> feedback = TeamBattleVisualFeedback::Build(*_feedbackParent);
    feedback->TextColor = color;
    feedback->PText = text;
}

} // namespace Corvel
