#pragma once

#include "cloudsave/BaseServerData.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"

namespace Corvel {

/// The outfits in the cloud save.
class CharacterOutfitsServerData final : public ServerData<CharacterOutfitsServerData> {
public:
    static constexpr std::string_view Name = "CharacterOutfitsServerData";
    static constexpr std::string_view Namespace = "Corvel.CharacterOutfits";

    CharacterOutfitsServerData();
    /// The newer record wins, but an outfit that either of them owns stays owned.
    void MergeWith(const BaseServerData* other, bool isMergeAccounts) override;

    StringSyncedValue OutfitsValue{std::string(CharacterOutfitPersistentData::StorageKey)};
    IntSyncedValue OutfitDealStreak{"cp_ods"};
};

} // namespace Corvel
