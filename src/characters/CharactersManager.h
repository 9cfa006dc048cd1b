#pragma once

#include "characters/model/CharactersDataModel.h"
#include "characters/model/DummyCharacterModel.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <array>
#include <span>

namespace Corvel {

class CharacterController;
class PowersConfiguration;
struct CharacterPowersConfig;

/// The way to the characters: which is selected, their cards and upgrades, and which ones the bots wear.
class CharactersManager final : public Component, public IService, public IDebuggable {
public:
    using SkinSet = std::span<const Handle<SkinModel>>;

    static constexpr std::string_view LegacyCharacterId = ICharacterModel::LegacyId;

    /// With the character's id, where the cards fly from, their number and their delay.
    Event<std::string, Handle<Node>, int, float> OnCardsGained;

    static const CharacterPowersConfig& Config();
    /// Overrides for testing: the base power, then the evolutions.
    static std::array<PowerType, 4>& DebugPowers();
    static bool IsDebugPowersEnabled();
    /// The debug powers go to the bots, in place of their heroes' own, rather than to the local player.
    static bool& DebugPowersForBots();
    /// The only mode that has powers.
    static bool IsDefaultGameMode();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool IsInitialized() const { return _dataModel.has_value(); }
    bool CanShowPowers() const;
    bool IsLocalPlayerUsingPowers() const;
    const CharactersConfiguration& GetCharactersConfiguration() const { return _charactersConfiguration; }
    const CharactersViewConfiguration& GetCharactersViewConfiguration() const { return _charactersViewConfiguration; }
    const std::vector<CharacterClass>& Classes() const { return _classes; }

    // The powers' configuration, which is loaded once they are discovered
    Handle<PowersConfiguration> GetPowersConfiguration() const;
    bool IsPowersConfigurationLoaded() const { return _isPowersConfigurationLoaded; }
    bool TryPreloadPowersConfiguration();
    bool EnsurePowersConfigurationLoaded() { return TryPreloadPowersConfiguration(); }
    void MarkPowersDiscovered() { CharactersDataModel::MarkPowersDiscovered(); }

    // Selection
    void SelectCharacter(const std::string& characterId);
    void SelectLegacyCharacter(const Handle<SkinModel>& legacySkin);
    bool IsLegacyCharacterSelected() const;
    Handle<SkinModel> GetLegacySkin() const;
    Handle<CharacterModel> GetSelectedCharacter();
    /// Silent when nothing is selected.
    Handle<CharacterModel> TryGetSelectedCharacter();

    // Lookups. A bad id or index is logged.
    Handle<CharacterModel> GetCharacterById(std::string_view characterId);
    CharacterList GetCharactersByIds(std::span<const std::string> characterIds);
    CharacterList GetAllCharacters() const { return _dataModel.value().GetAllCharacters(); }
    CharacterList Where(const std::function<bool(const CharacterModel&)>& isWanted) const;
    int GetUnlockedCharactersCount() const { return _dataModel.value().GetUnlockedCharactersCount(); }
    int GetCharacterCardCount(std::string_view characterId);
    Handle<CharacterModel> GetCharacterAtIndex(int index);
    int GetNextUnlockedCharacterIndex(int startingIndex) { return FindUnlockedIndex(startingIndex, 1); }
    int GetPreviousUnlockedCharacterIndex(int startingIndex) { return FindUnlockedIndex(startingIndex, -1); }

    // Cards and progress
    void AddCharacterCardCount(std::string_view characterId, int count, const Handle<Node>& gainSource = {},
                               float particlesDelay = 0.f);
    void AddCharacterCardCount(const Handle<CharacterModel>& character, int count, const Handle<Node>& gainSource = {},
                               float particlesDelay = 0.f);
    /// Or evolves it, when that is its next step.
    bool UpgradeCharacter(const std::string& characterId, bool spendCurrency = true);
    bool HasNewCharacter() const;
    bool HasUpgradeAvailable() const;

    // Picks for chests
    CharacterList GetLockedCharactersByRarity(CharacterRarityType rarity) const;
    Handle<CharacterModel> GetRandomLockedCharacterByRarity(CharacterRarityType rarity) const;
    bool AnyUnlockedCharacterOfRarity(CharacterRarityType rarity) const;
    CharacterList GetChestCandidatesByRarity(CharacterRarityType rarity) const;
    Handle<CharacterModel> GetCurrencyCarrierByRarity(CharacterRarityType rarity,
                                                      const CharacterList& excluded = {}) const;

    // The match
    void AddCharacterController(const Handle<CharacterController>& controller);
    void RemoveCharacterController(const Handle<CharacterController>& controller);
    void MultiplyPowersCharge(float multiplier, bool fullCharge);
    /// With powers or only a skin, and unlike anybody on the field. Empty when no look is left.
    Ref<DummyCharacterModel> GetRandomBotCharacter(SkinSet additionalExcluded = {});
    Handle<SkinModel> GetRandomBotClassicSkin(SkinSet additionalExcluded = {});

private:
    void OnDestroy() override;

    void ApplyRemoteConfiguration();
    void LoadPowersConfiguration();
    void OnPowersDiscovered() { TryPreloadPowersConfiguration(); }
    int FindUnlockedIndex(int startingIndex, int step);
    void ReportLevelUp(const CharacterModel& character) const;
    Handle<CharacterController> FindLocalController() const;

    void DrawSelectedCharacterFields(FieldGroup& group);
    void DrawCollectionFields(FieldGroup& group);
    void DrawPowerFields(FieldGroup& group);
    /// Runs `edit`, and then refreshes the debug menu.
    template <class Edit>
    auto Refreshing(Edit edit);

    CharactersConfiguration _charactersConfiguration;
    CharactersViewConfiguration _charactersViewConfiguration;
    std::vector<CharacterClass> _classes = CharacterClass::Shipped();
    std::optional<CharactersDataModel> _dataModel;
    std::vector<Handle<CharacterController>> _activeCharacterControllers;
    AssetHandle<PowersConfiguration> _powersConfigurationHandle;
    bool _isPowersConfigurationLoaded = false;
};

} // namespace Corvel
