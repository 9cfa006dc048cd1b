#pragma once

#include <optional>
#include <string>

namespace Corvel {

/// The saved outfits: which are owned, which each skin wears, and where the weekly offer stands.
class CharacterOutfitPersistentData {
public:
    static constexpr std::string_view StorageKey = "co_Outfits";

    static void Load();
    static void Save();
    /// Takes over the document, but keeps every outfit that is owned here.
    static void LoadFromCloud(const std::optional<std::string>& json);
    /// Adds the outfits that another document owns, and nothing else of it.
    static void AddUnlockedFrom(const std::string& json);

    /// "default" also when the chosen outfit is gone or its testing layer is off.
    static std::string GetCurrentOutfit(const std::string& skinId);
    /// The same, but empty while outfits are switched off.
    static std::string GetWornOutfit(const std::string& skinId);
    static void SetCurrentOutfit(const std::string& skinId, const std::string& outfitId);
    static bool HasUnlockedOutfit(const std::string& outfitId);
    static void UnlockOutfit(const std::string& outfitId);

    static std::string GetLastOfferedOutfit();
    static void SetLastOfferedOutfit(const std::string& outfitId);
    static int LastEndedOfferId();
    static void SetLastEndedOfferId(int instanceId);
    static int SeenOfferEventInstanceId();
    static void SetSeenOfferEventInstanceId(int instanceId);
};

} // namespace Corvel
