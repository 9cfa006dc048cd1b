/*
 * Fills the asset catalogue: collect-to-win registers its own content, and the team battle model
 * is bound to its key through a lambda.
 */
#include "meta/events/EventAssets.h"

#include "engine/assets/Assets.h"
#include "meta/events/collecttowin/CollectToWinContent.h"
#include "meta/events/teambattle/TeamBattleTeamModel.h"

namespace Corvel::EventAssets {

void Register() {
    CollectToWinContent::RegisterAssets();
    Assets::Register(std::string(TeamBattleTeamModel::AssetKey), [] { return TeamBattleTeamModel::Shipped(); });
}

} // namespace Corvel::EventAssets
