/*
 * Uses the persistent outfit store as the place where two records are joined, then has the skins
 * read the result.
 */
#include "skins/outfits/CharacterOutfitsServerData.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "skins/SkinController.h"

namespace Corvel {

CharacterOutfitsServerData::CharacterOutfitsServerData() {
    Bind("OutfitsValue", OutfitsValue);
    Bind("OutfitDealStreak", OutfitDealStreak);
}

void CharacterOutfitsServerData::MergeWith(const BaseServerData* other, bool) {
    const auto* theirs = dynamic_cast<const CharacterOutfitsServerData*>(other);
    if (!theirs) {
        return;
    }
    // Keeps the losing document, which is their value unless theirs turns out newer; ours must be
    // copied before `CopyValueFrom` overwrites it.
    std::string older = theirs->OutfitsValue.Value;
    if (IsOlderThan(*theirs)) {
        older = OutfitsValue.Value;
        OutfitsValue.CopyValueFrom(theirs->OutfitsValue);
        OutfitDealStreak.CopyValueFrom(theirs->OutfitDealStreak);
        LastUpdateTime = TrustedTime::Timestamp();
    }
    // The winner is loaded first and the loser only adds owned outfits, then the joined document
    // is read back into the record.
    CharacterOutfitPersistentData::LoadFromCloud(OutfitsValue.Value);
    CharacterOutfitPersistentData::AddUnlockedFrom(older);
    OutfitsValue.Value = VandorStorage::GetString(CharacterOutfitPersistentData::StorageKey);
}

void CharacterOutfitsServerData::AfterMerge() {
    BaseServerData::AfterMerge();
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->RefreshLockStates();
    }
}

} // namespace Corvel
