#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "economy/Currency.h"
#include "engine/scene/Component.h"
#include "sdk/tracking/EventProperties.h"
#include "skins/model/SkinModel.h"

#include <span>

namespace Corvel {

using SkinList = std::vector<Handle<SkinModel>>;

/// What goes with the unlocking of a skin.
struct SkinUnlockOptions {
    bool IgnoreNotification = false;
    bool SetAsCurrent = false;
    bool ForceShowNotification = false;
    Sdk::EventProperties AdditionalTrackingData{};
    bool ShowChallengeSource = true;
};

/// What a random pick leaves out.
struct SkinExclusions {
    bool LocalPlayerSkin = false;
    bool Epic = false;
    bool Rare = false;
    bool Unlocked = false;
    bool Common = false;
    bool Special = false;
    bool NonShop = false;
    std::span<const std::string> Ids{};
};

/// Holds every skin of the game: which one is worn, which are owned, and which to hand out at random.
class SkinController final : public Component, public IService, public IDebuggable {
public:
    static constexpr std::string_view CurrentSkin = "CURRENT_SKIN";
    static constexpr std::string_view DefaultSkinAlternate = "CUBE_alt";
    static constexpr std::string_view DefaultSkinLegacy = "CUBE";

    Event<Handle<SkinModel>> OnSkinSelected;
    Event<Handle<SkinModel>> OnSkinUnlocked;

    /// With the shipped catalogue.
    SkinController();
    explicit SkinController(std::vector<Ref<SkinModel>> skins);

    static bool AlternateCube();
    /// The id of the default skin, on which every lookup falls back.
    static std::string CubeSkin();
    /// The other default skin, which stays locked.
    static std::string ExcludedCube();
    static bool IsSkinShopAvailable();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    // The catalogue
    const std::vector<Ref<SkinModel>>& AllSkinsIncludingNonPurchasable() const { return _gameplayVfxSkins; }
    /// The default skin when there is no such one.
    Handle<SkinModel> GetSkinById(std::string_view id) const;
    /// Empty when there is no such one.
    Handle<SkinModel> TryGetSkinById(std::string_view id) const;
    bool IsSkinUnlocked(std::string_view id) const;
    bool HasAnyUnlockedSkin() const;
    SkinList Where(const std::function<bool(const SkinModel&)>& isWanted) const;
    SkinList GetAllShopSkins() const;
    SkinList GetAllChapterSkins() const;
    SkinList GetShopSkinsByCategory(SkinShopCategories category) const;
    int GetTotalSkinsCountByCategory(SkinShopCategories category, bool includeNonPurchasable = false) const;
    int GetUnlockedSkinsCountByCategory(SkinShopCategories category, bool includeNonPurchasable = false) const;
    /// Characters included.
    int GetUnlockedSkinsCount() const;
    std::string GetCurrentOutfitId(const std::string& skinId) const;

    // The skin that is worn
    Handle<SkinModel> GetCurrentSkin() const;
    /// Whether the stored current skin is one of this catalogue's, and not one it only stands in for.
    bool IsStoredSkinKnown() const;
    /// Also selects the skin-only character.
    void SetCurrentSkin(std::string_view skinId);
    void SetCurrentSkin(const Handle<SkinModel>& skin);
    /// For the characters manager only.
    void SetCurrentSkinFromCharacterPowers(const Handle<SkinModel>& skin);
    /// Tells nobody.
    static void ResetCurrentSkinToDefault();

    // Unlocking. These answer the skin, whether or not it was locked.
    Handle<SkinModel> UnlockSkinById(std::string_view id, std::string_view unlockSource,
                                     SkinUnlockOptions options = {});
    Handle<SkinModel> UnlockSkin(const Handle<SkinModel>& skin, std::string_view unlockSource,
                                 SkinUnlockOptions options = {});
    void DebugUnlockAllSkins();
    void DebugUnlockAllChapterSkins();
    /// Reads again which skins and outfits the save unlocks, telling nobody: for when it was changed behind them.
    void RefreshLockStates();

    // Random picks, which are empty when no candidate is left
    Handle<SkinModel> GetRandomSkin(const SkinExclusions& excluded) const;
    Handle<SkinModel> GetRandomSkinByToken(Currency token, bool excludeUnlockedSkins) const;
    bool IsSkinAvailable(Currency currency) const;
    Handle<SkinModel> TryGetRandomClassicLockedSkin() const;
    bool IsAnyRandomClassicLockedSkinAvailable() const;
    SkinList GetBotSkinsPool() const;
    Handle<SkinModel> GetRandomBotSkin(std::span<const std::string> exclusions = {}) const;
    static void AppendChapterExcludedSkinIds(std::vector<std::string>& ids);

private:
    void ApplyDefaultUnlocks();
    void ReportUnlock(const SkinModel& skin, std::string_view unlockSource, Sdk::EventProperties parameters) const;
    void UnlockSilently(const SkinList& skins);

    std::vector<Ref<SkinModel>> _gameplayVfxSkins;
};

} // namespace Corvel
