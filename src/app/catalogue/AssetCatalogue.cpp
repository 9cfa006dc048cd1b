/*
 * Fills the registry of assets in a single pass, so that later loads can find them by key. Four of
 * the steps are private members of the class, each defined in a source of its own beside this one,
 * and the others are static calls into the feature areas that own the assets.
 */
#include "app/catalogue/AssetCatalogue.h"

#include "chests/popup/PowersChestView.h"
#include "gameplay/hud/HudVariants.h"
#include "gameplay/vfx/unique/UniqueCharacterEffects.h"
#include "meta/chapters/ChaptersAssets.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/season/ChaptersChunkDB.h"
#include "meta/events/EventAssets.h"
#include "meta/missions/weekly/MissionModel.h"
#include "meta/missions/xproad/XPRoadModel.h"
#include "online/lobby/PartyLobbyBackgroundController.h"
#include "online/lobby/explainer/PartyExplainerPopupView.h"

namespace Corvel {

// A new area needs its registration called from here, since this list is written by hand and
// nothing gathers the areas by itself.
void AssetCatalogue::RegisterAll() {
    RegisterSkins();
    RegisterPowers();
    UniqueCharacterEffects::Register();
    RegisterMechanics();
    RegisterShaders();
    HudVariants::RegisterTemplates();
    EventAssets::Register();
    PowersChestView::RegisterParts();
    XPRoadModel::RegisterAsset();
    MissionAssetReferenceModel::RegisterAsset();
    ChaptersAssets::Register();
    ChapterBackgroundController::RegisterAssets();
    ChaptersChunkDB::RegisterAssets();
    PartyLobbyBackgroundController::RegisterBackdrops();
    PartyExplainerPopupView::RegisterPanels();
}

} // namespace Corvel
