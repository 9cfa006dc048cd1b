/*
 * Writes the current party score into a label when enabled and again at each trophy change until
 * disabled.
 */
#include "social/partyleaderboards/widgets/TrophiesLabel.h"

#include "core/services/ServiceController.h"
#include "engine/text/Label.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"

#include <string>

namespace Corvel {

void TrophiesLabel::OnEnable() {
    if (const auto& party = _partyLeaderboards.TryGet()) {
        party->OnTrophiesChanged.Subscribe(this, &TrophiesLabel::Refresh);
    }
    // Changes made while the label was disabled raised no refresh here, so the text is read anew.
    // Without the service it shows 0.
    Refresh();
}

void TrophiesLabel::OnDisable() {
    if (ServiceController::IsRegistered<PartyLeaderboardService>()) {
        _partyLeaderboards->OnTrophiesChanged.Unsubscribe(this, &TrophiesLabel::Refresh);
    }
}

void TrophiesLabel::Refresh() const {
    const auto& party = _partyLeaderboards.TryGet();
    _trophyCountLabel->SetText(std::to_string(party ? party->CurrentScore() : 0));
}

} // namespace Corvel
