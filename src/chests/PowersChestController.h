#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "chests/ChestType.h"
#include "chests/cards/PowersChestConfig.h"
#include "chests/cards/PowersChestOpenModel.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/async/Task.h"
#include "meta/home/HomeScreenAuthorityChecker.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class CharacterModel;
class Node;
class WorldDataModel;
struct PowersChestDistributionRequest;
struct PowersChestSlotAllocation;

/// Turns a chest of character cards into content, shows it in the card chest popup and, when that is done, gives the
/// cards and characters it holds. The content is cached under the chest's prize id until it has been given, so that a
/// restart shows the same cards again. The chest shown last is cached under the two cache keys; one that is still to
/// be given when another is shown waits aside, under its own prize id, until it is shown again.
class PowersChestController final : public Object, public IService {
public:
    static constexpr std::string_view NewCharChestsOpenedKey = "PowersChestController.NewCharChestsOpened";
    static constexpr std::string_view CachedChestJsonKey = "PowersChestController.CachedChestJson";
    static constexpr std::string_view CachedChestPrizeIdKey = "PowersChestController.CachedChestPrizeId";
    static constexpr std::string_view ClassicChestPurchaseCountKey = "PowersChestController.ClassicChestPurchaseCount";
    /// Kept on this device, as the stored chests are: a JSON object from prize id to the content's JSON.
    static constexpr std::string_view WaitingChestsKey = "PowersChestController.WaitingChests";
    static constexpr std::string_view FirstChestCharacterId = "cubby_char";

    PowersChestController();
    ~PowersChestController() override;

    void OnServiceInitialize() override;

    const PowersChestConfig& ChestConfig() const { return _config; }
    PowersChestConfig& ChestConfig() { return _config; }

    /// Shows one chest, of any type from Common to Classic; `payload` is the skin of a classic chest.
    void OpenChest(ChestType rarity, int prizeId, const std::string& payload, const Handle<Node>& origin,
                   bool paidChest);
    /// The chest's popup went away without finishing: the chest is given as if it had.
    void HandlePopupExternallyClosed();
    /// The popup has paid the chest's currency cards: the cached chest keeps that, and is saved at once.
    void MarkCurrenciesGranted();

    /// A player who never met the powers gets the first chest of cards once far enough in the world.
    bool IsFtueChest() const;
    bool TryForceFtueChest();

    int GetMinimalCardCountForRarity(int rarityIndex) const;
    /// What is given in place of a chest that cannot be given as a chest of cards.
    CurrencyAmount GetChestFallbackCurrency(ChestType chestType) const;

    int NewCharChestsOpened() const;
    void SetNewCharChestsOpened(int count);
    std::string CachedChestJson() const;
    void SetCachedChestJson(const std::string& json);
    int CachedChestPrizeId() const;
    void SetCachedChestPrizeId(int prizeId);
    int ClassicChestPurchaseCount() const;
    void SetClassicChestPurchaseCount(int count);

    /// The cached chest, for any prize when none is named; a named prize is also looked for among those waiting aside.
    std::optional<PowersChestOpenModel> TryGetCachedChest(std::optional<int> prizeId = std::nullopt) const;

    /// Rolls the content of a chest; nothing for a classic chest without a skin to give.
    std::optional<PowersChestOpenModel> GenerateChest(CharacterRarityType chestRarity, bool newChar,
                                                      const std::string& payload, bool paidChest) const;

    /// Puts the constructor defaults on the clipboard, as JSON.
    static void CopyHardcodedJson();

private:
    /// The characters that may take cards, by rarity, with what each can still take.
    struct ChestCandidates {
        std::vector<std::vector<Handle<CharacterModel>>> Characters;
        std::vector<std::vector<int>> Capacities;
        std::vector<Handle<CharacterModel>> CurrencyCarriers;
        std::vector<bool> HasCurrencyCarrier;

        /// The character a slot names: a candidate, or its rarity's currency carrier. None when the slot names
        /// neither.
        Handle<CharacterModel> For(const PowersChestSlotAllocation& slot) const;
    };

    static std::optional<PowersChestOpenModel> ReadCachedChest(const std::string& json);
    /// Caches the content of the chest about to be shown. The chest cached before it, if it is still stored, is set
    /// aside rather than lost; chests no longer stored are dropped from those aside.
    void CacheChest(int prizeId, const PowersChestOpenModel& content);
    bool IsFirstChest(CharacterRarityType chestRarity) const;
    std::optional<PowersChestOpenModel> ContentToOpen(ChestType rarity, int prizeId, const std::string& payload,
                                                      bool paidChest) const;
    std::optional<PowersChestOpenModel> GenerateClassicChest(const std::string& payload, bool paidChest) const;
    std::vector<float> GenerateUpgradeChances(CharacterRarityType rarity, bool allowIncrease) const;
    std::vector<PowersChestTapModel> GenerateUpgrades(CharacterRarityType& workingRarity, bool allowIncrease) const;
    ChestCandidates CollectChestCandidates() const;
    std::optional<PowersChestCharacterModel> GetNewCharacter(CharacterRarityType rarity) const;
    std::vector<PowersChestCharacterModel> GenerateCharacters(CharacterRarityType chestRarity, int startCardCount,
                                                              bool newChar, bool& hasNewCharacter) const;
    PowersChestDistributionRequest DistributionRequest(CharacterRarityType chestRarity, int totalCards, int slotCount,
                                                       bool includesNewCharacter,
                                                       const ChestCandidates& candidates) const;
    PowersChestCharacterModel SlotEntry(Handle<CharacterModel> character, const PowersChestSlotAllocation& slot) const;
    void ConvertToCurrency(PowersChestCharacterModel& entry) const;
    /// Pays out as currency the cards that a character cannot take: all of them at its top level.
    void ConvertOverflowToCurrency(std::vector<PowersChestCharacterModel>& entries) const;

    Task<> OpenPopupAsync(PowersChestOpenModel content, Handle<Node> origin, int mode);
    Task<> OpenFtueChestNextFrame();
    void OnClosed(const PowersChestOpenModel& content);
    void ApplyContent(const PowersChestOpenModel& content);
    void GiveCards(const PowersChestCharacterModel& entry, bool chestAutoEquips);
    void RestoreLight();

    std::unique_ptr<WorldDataModel> _worldDataModel;
    int _lastLight = 0;
    bool _openedView = false;
    PowersChestConfig _config;
};

/// The home screen's turn for the first chest of cards.
class PowersChestChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

} // namespace Corvel
