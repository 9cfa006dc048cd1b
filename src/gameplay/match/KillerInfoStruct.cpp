/*
 * Builds the record in up to two steps: the killer's brain names the profile, then the character
 * model supplies id, level and power state. A null killer returns the defaults untouched, and a
 * self kill, recognised by equal IDs, changes just the profile text.
 */
#include "gameplay/match/KillerInfoStruct.h"

#include "characters/CharacterController.h"
#include "characters/model/ICharacterModel.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/Player.h"

namespace Corvel {

KillerInfoStruct KillerInfoStruct::Describe(const Player& victim, const Player* killer) {
    KillerInfoStruct info;
    if (!killer) {
        return info;
    }
    if (killer->ID() == victim.ID()) {
        info.killerProfile = "none (self kill)";
        return info;
    }

    if (const auto& brain = killer->GetGameplayAIController()) {
        info.killerProfile = brain->GetCurrentProfile();
    }
    info.characterId = "Classic";
    // A missing controller or model, or a legacy character, keeps "Classic" with level 0 and no
    // active power.
    const auto& host = killer->GetCharacterController();
    const auto& character = killer->GetCharacterModel();
    if (host && character && !character->IsLegacy()) {
        info.characterId = character->Config().CharacterId;
        info.characterLevel = character->VisibleLevel();
        info.isPowerActive = host->WasPowerRecentlyUsed();
    }
    return info;
}

} // namespace Corvel
