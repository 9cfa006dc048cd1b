#pragma once

#include "cloudsave/BaseServerData.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"

namespace Corvel {

/// The outfits in the cloud save.
class CharacterOutfitsServerData final : public BaseServerData {
public:
    /// The newer record wins, but an outfit that either of them owns stays owned.
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    StringSyncedValue OutfitsValue{CharacterOutfitPersistentData::StorageKey};
    IntSyncedValue OutfitDealStreak{"cp_ods"};
};

} // namespace Corvel
