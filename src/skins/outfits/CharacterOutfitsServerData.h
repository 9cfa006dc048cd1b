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
    /// The skins keep which of their outfits are owned: they read it again, as they do at start.
    void AfterMerge() override;

    StringSyncedValue OutfitsValue{std::string(CharacterOutfitPersistentData::StorageKey)};
    IntSyncedValue OutfitDealStreak{"cp_ods"};
};

} // namespace Corvel
