/*
 * Keeps the unlocked outfits, the outfit chosen for each skin and the marks of past offers as one
 * JSON document in storage. The document is parsed on first use and stays in memory until
 * shutdown. Getters read that copy, while setters change it and save at once. Cloud data and other
 * documents are merged so that no unlock held in memory is lost.
 */
#include "skins/outfits/CharacterOutfitPersistentData.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/OrderedMap.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/FeatureManager.h"
#include "skins/SkinController.h"
#include "skins/outfits/CharacterOutfitsConfig.h"

#include <algorithm>

namespace Corvel {

namespace {

struct CharacterOutfitJsonData {
    std::string CurrentOutfit;
    // The short names here and in the model below are the stored format: changing one would leave
    // saved data unread.
    CORVEL_FIELDS(Named("co", CurrentOutfit))
};

struct CharacterOutfitJsonModel {
    bool Owns(const std::string& outfitId) const {
        return UnlockedOutfits && std::ranges::count(*UnlockedOutfits, outfitId) > 0;
    }

    void Unlock(const std::string& outfitId) {
        if (!UnlockedOutfits) {
            UnlockedOutfits.emplace();
        }
        // The list holds each id once, so merging the same document again adds nothing.
        if (!Owns(outfitId)) {
            UnlockedOutfits->push_back(outfitId);
        }
    }

    void UnlockAllOf(const CharacterOutfitJsonModel& other) {
        // `value_or` returns a copy that lives as long as the loop, and an absent list simply
        // gives no rounds.
        for (const std::string& outfitId : other.UnlockedOutfits.value_or(std::vector<std::string>())) {
            Unlock(outfitId);
        }
    }

    OrderedMap<std::string, CharacterOutfitJsonData> CharacterOutfits;
    std::optional<std::vector<std::string>> UnlockedOutfits;
    std::optional<std::string> LastOfferedOutfitId;
    int LastEndedOfferId = 0;
    int SeenOfferEventInstanceId = 0;
    /// What a newer release keeps here, saved again as it was.
    UnknownMembers Unknown;
    CORVEL_FIELDS(Named("o", CharacterOutfits), Named("uo", UnlockedOutfits), Named("lo", LastOfferedOutfitId),
                  Named("bo", LastEndedOfferId), Named("os", SeenOfferEventInstanceId), Unknown)
};

CharacterOutfitJsonModel Parse(const std::string& json) {
    // Text that cannot be read gives an empty document instead of an error.
    return JsonSerializer::TryDeserialize<CharacterOutfitJsonModel>(json).value_or(CharacterOutfitJsonModel());
}

struct StoredOutfits {
    // The initializer reads storage whenever one of these is made, which is how `Load` gets a
    // fresh copy.
    CharacterOutfitJsonModel document = Parse(VandorStorage::GetString(CharacterOutfitPersistentData::StorageKey));
};

CharacterOutfitJsonModel& Document() {
    return Engine::UntilShutdown<StoredOutfits>().document;
}

} // namespace

void CharacterOutfitPersistentData::Load() {
    Document() = StoredOutfits().document;
}

void CharacterOutfitPersistentData::Save() {
    VandorStorage::SetString(StorageKey, JsonSerializer::Serialize(Document()));
    VandorStorage::Save();
}

void CharacterOutfitPersistentData::LoadFromCloud(const std::optional<std::string>& json) {
    if (json) {
        // The cloud's document replaces the local one, chosen outfits and offer marks included;
        // only the local unlocks are added back. With a and b in the cloud and b and c here, the
        // result owns a, b and c. Without cloud data the local document stays and is saved.
        const CharacterOutfitJsonModel local = std::exchange(Document(), Parse(*json));
        Document().UnlockAllOf(local);
    }
    Save();
}

void CharacterOutfitPersistentData::AddUnlockedFrom(const std::string& json) {
    // Takes only the unlocks from the other document; its chosen outfits and offer marks are
    // ignored.
    Document().UnlockAllOf(Parse(json));
    Save();
}

std::string CharacterOutfitPersistentData::GetCurrentOutfit(const std::string& skinId) {
    const auto entry = Document().CharacterOutfits.find(skinId);
    if (entry == Document().CharacterOutfits.end()) {
        return std::string(SkinOutfitData::DefaultId);
    }
    const std::string& chosen = entry->second.CurrentOutfit;
    const Handle<SkinController> skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> skin = skins ? skins->GetSkinById(skinId) : nullptr;
    // With no controller or no such skin the choice cannot be checked, so it is returned as
    // stored.
    if (!skin) {
        return chosen;
    }
    const Handle<SkinOutfitData> outfit = skin->FindOutfit(chosen);
    const CharacterOutfitsConfig& config = FeatureManager::Configuration().CharacterOutfits.Config();
    // A choice counts only while the skin still has that outfit and the config includes its
    // testing layer. Otherwise the default is answered, but the stored choice stays and takes
    // effect again once both hold.
    return outfit && config.TestingLayerContains(outfit->TestingLayer) ? chosen
                                                                       : std::string(SkinOutfitData::DefaultId);
}

std::string CharacterOutfitPersistentData::GetWornOutfit(const std::string& skinId) {
    return FeatureManager::Configuration().CharacterOutfits.IsEnabled() ? GetCurrentOutfit(skinId) : "";
}

void CharacterOutfitPersistentData::SetCurrentOutfit(const std::string& skinId, const std::string& outfitId) {
    // The default outfit needs no unlock. A refused choice leaves the earlier one in place.
    if (outfitId == SkinOutfitData::DefaultId || Document().Owns(outfitId)) {
        Document().CharacterOutfits[skinId].CurrentOutfit = outfitId;
    } else {
        VandorLogger::LogWarning("Outfit " + outfitId + " is not unlocked for character " + skinId);
    }
    Save();
}

bool CharacterOutfitPersistentData::HasUnlockedOutfit(const std::string& outfitId) {
    // An empty id counts as unlocked, like the default, though neither need be in the list.
    return outfitId.empty() || outfitId == SkinOutfitData::DefaultId || Document().Owns(outfitId);
}

void CharacterOutfitPersistentData::UnlockOutfit(const std::string& outfitId) {
    Document().Unlock(outfitId);
    Save();
}

std::string CharacterOutfitPersistentData::GetLastOfferedOutfit() {
    // Empty when no outfit has been offered yet.
    return Document().LastOfferedOutfitId.value_or("");
}

void CharacterOutfitPersistentData::SetLastOfferedOutfit(const std::string& outfitId) {
    Document().LastOfferedOutfitId = outfitId;
    Save();
}

int CharacterOutfitPersistentData::LastEndedOfferId() {
    return Document().LastEndedOfferId;
}

void CharacterOutfitPersistentData::SetLastEndedOfferId(int instanceId) {
    Document().LastEndedOfferId = instanceId;
    Save();
}

int CharacterOutfitPersistentData::SeenOfferEventInstanceId() {
    // Stays 0 until an event has been marked as seen.
    return Document().SeenOfferEventInstanceId;
}

void CharacterOutfitPersistentData::SetSeenOfferEventInstanceId(int instanceId) {
    Document().SeenOfferEventInstanceId = instanceId;
    Save();
}

} // namespace Corvel
