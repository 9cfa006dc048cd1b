/*
 * Fills a row through the base class, then tints the score's pill by whether it is the player's
 * own.
 */
#include "social/partyleaderboards/popup/PartyLeaderboardsRow.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

namespace Corvel {

void PartyLeaderboardsRow::Setup(const Backend::PlayerData& data, bool visible, bool isSelf) {
    GenericLeaderboardEntry::Setup(data, visible, isSelf);
    _scoreBackground->SetColor(isSelf ? ScoreBkgSelf : ScoreBkgDefault);
}

} // namespace Corvel
