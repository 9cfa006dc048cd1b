/*
 * Holds the game's characters together: their configuration, the selected one, their cards and
 * levels, and the controllers now in play. OnServiceInitialize reads the configurations, builds
 * the data model from them and then applies the stored selection; lookups and changes by id need
 * that model, so they must come later. Selecting a character touches both SkinController and the
 * data model, which have to agree. The powers configuration is loaded separately and may be
 * absent, so features that depend on it ask CanShowPowers or try the load first.
 * CharacterControllers enter and leave the list of active ones themselves.
 */
#include "characters/CharactersManager.h"

#include "characters/BotCharacterPicker.h"
#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/assets/Assets.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/core/PowersConfiguration.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "utils/collections/RandomPick.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr int DebugSectionOrder = -1;

// Wraps the cause's text in a new exception, so that the log also tells what was being attempted.
void LogFailure(std::string_view what, const std::exception& cause) {
    VandorLogger::LogException(std::runtime_error(fmt::format("{}: {}", what, cause.what())));
}

// Rejects an empty id and logs it. An id that is merely unknown passes and is left to the lookup
// that follows.
bool RequireId(std::string_view characterId) {
    if (characterId.empty()) {
        VandorLogger::LogError("Character ID is null or empty");
    }
    return !characterId.empty();
}

// With five characters, 0 to 4 pass, while -1 and 5 are logged and refused. std::ssize is signed,
// so a negative index is compared as negative.
bool RequireIndex(int index, const CharactersConfiguration& configuration) {
    const bool isInRange = index >= 0 && index < std::ssize(configuration.CharacterConfigs);
    if (!isInRange) {
        VandorLogger::LogError(fmt::format("Index {} is out of range", index));
    }
    return isInRange;
}

} // namespace

const CharacterPowersConfig& CharactersManager::Config() {
    return FeatureManager::Configuration().CharacterPowers.Config();
}

// Returns a reference to shared storage: what is written through it applies to the controllers
// initialized afterwards. A slot holding None is empty.
std::array<PowerType, 4>& CharactersManager::DebugPowers() {
    return Engine::UntilShutdown<std::array<PowerType, 4>>();
}

bool& CharactersManager::DebugPowersForBots() {
    // The local struct gives the flag a type of its own, since the type is all that UntilShutdown
    // is told about the value it keeps.
    struct Switch {
        bool forBots = false;
    };
    return Engine::UntilShutdown<Switch>().forBots;
}

// There is no separate switch: one slot other than None turns the debug powers on, and clearing
// all four turns them off.
bool CharactersManager::IsDebugPowersEnabled() {
    return std::ranges::any_of(DebugPowers(), [](PowerType type) { return type != PowerType::None; });
}

void CharactersManager::OnServiceInitialize() {
    _charactersViewConfiguration = CharactersViewConfiguration::From(*ServiceController::Get<SkinController>());
    ApplyRemoteConfiguration();
    // Removing the handler first keeps it subscribed once, even if the service is initialized
    // again.
    EventBus::CharacterPowersDiscovered.Unsubscribe(this, &CharactersManager::OnPowersDiscovered);
    EventBus::CharacterPowersDiscovered.Subscribe(this, &CharactersManager::OnPowersDiscovered);
    // A user who has not discovered the powers starts without their configuration; a later call of
    // TryPreloadPowersConfiguration, such as the one in UpgradeCharacter, can still load it.
    if (FeatureManager::Exists() && CharactersDataModel::UserHasDiscoveredPowers()) {
        TryPreloadPowersConfiguration();
    }
    // Built after both configuration steps, because it takes the character configuration and the
    // outcome of the powers load.
    _dataModel.emplace(_charactersConfiguration, _isPowersConfigurationLoaded);

    // A character that the configuration has dropped gives way to its skin.
    const std::string selected = CharactersDataModel::SelectedCharacterId();
    const auto& configs = _charactersConfiguration.CharacterConfigs;
    if (CanShowPowers() && std::ranges::count(configs, selected, &CharacterConfig::CharacterId) > 0) {
        SelectCharacter(selected);
    } else if (ServiceController::Get<SkinController>()->IsStoredSkinKnown()) {
        // This method also sets the skin in SkinController. The branch below calls the data model
        // directly instead, so SkinController is not told to change anything.
        SelectLegacyCharacter(GetLegacySkin());
    } else {
        // A skin this game does not know (a newer version's, come through the cloud) is worn as the default and
        // kept in the save for the version that knows it.
        _dataModel.value().SelectLegacyCharacter(GetLegacySkin());
    }
    VandorDebugger::TryAdd(this, "Character Powers", DebugSectionOrder);
}

void CharactersManager::OnDestroy() {
    VandorDebugger::TryRemove(this);
    _powersConfigurationHandle.Release();
}

// The shipped configuration goes in first, so there is one to work with when no remote JSON is
// set. An error in the remote JSON is logged and startup goes on; an error in the shipped one is
// not caught here.
void CharactersManager::ApplyRemoteConfiguration() {
    _charactersConfiguration.InitializeFromJson(CharactersConfiguration::ShippedJson());
    if (Config().CharactersConfigJson.empty()) {
        return;
    }
    try {
        _charactersConfiguration.InitializeFromJson(Config().CharactersConfigJson);
    } catch (const std::exception& error) {
        LogFailure("Error initializing CharactersManager from the QN config", error);
    }
}

// Discovery alone is not enough: after a failed load this stays false even for a user who has
// discovered the powers.
bool CharactersManager::CanShowPowers() const {
    return IsInitialized() && CharactersDataModel::UserHasDiscoveredPowers() && _isPowersConfigurationLoaded;
}

// The result can be null, so LoadPowersConfiguration tests it both before and after loading.
Handle<PowersConfiguration> CharactersManager::GetPowersConfiguration() const {
    return _powersConfigurationHandle.Result();
}

// May be called at any time and repeatedly. The configuration is loaded once, but the power models
// are initialized on each call that finds a data model. Standard exceptions become a log entry and
// false, so callers need no try block.
bool CharactersManager::TryPreloadPowersConfiguration() {
    if (!FeatureManager::Exists()) {
        VandorLogger::LogWarning("Powers configuration not loaded: FeatureManager.Configuration is null");
        return false;
    }
    try {
        if (!_isPowersConfigurationLoaded) {
            LoadPowersConfiguration();
        }
        // On the call from OnServiceInitialize the data model may not exist yet; its constructor
        // is then given the loaded flag instead.
        if (_dataModel) {
            _dataModel->InitializePowerModels();
        }
        return true;
    } catch (const std::exception& error) {
        LogFailure("Error initializing CharactersManager powers configuration", error);
        return false;
    }
}

void CharactersManager::LoadPowersConfiguration() {
    // An asset loaded by an earlier attempt that failed further down is used again rather than
    // loaded twice.
    if (!GetPowersConfiguration()) {
        if (!Assets::Contains(PowersConfiguration::AssetKey)) {
            throw std::logic_error("Powers configuration reference is missing or invalid.");
        }
        _powersConfigurationHandle = Assets::Load<PowersConfiguration>(PowersConfiguration::AssetKey);
    }
    const Handle<PowersConfiguration> powers = GetPowersConfiguration();
    if (!powers) {
        throw std::logic_error("Powers configuration could not be loaded from the asset catalogue.");
    }
    // The order matters: the entries are rebuilt, the uncarried ones are added, and the remote
    // JSON is applied last, over both. A retry after a failure begins again from the rebuild.
    powers->RebuildPowerConfigs();
    if (Config().UncarriedPowers) {
        powers->AddUncarriedEntries();
    }
    if (!Config().PowersConfigJson.empty()) {
        powers->InitializeFromJson(Config().PowersConfigJson);
    }
    // Set at the very end, so an exception in a step above leaves it false and the next
    // TryPreloadPowersConfiguration tries again.
    _isPowersConfigurationLoaded = true;
}

// An empty id is logged, while one that the configuration lacks is ignored silently; both leave
// the selection as it was.
void CharactersManager::SelectCharacter(const std::string& characterId) {
    if (!RequireId(characterId) || !_charactersConfiguration.GetCharacterConfig(characterId)) {
        return;
    }
    if (const CharacterViewConfig* view = CharactersUtils::GetCharacterViewConfig(characterId)) {
        // Puts the character's skin on first. This also selects the legacy character in the data
        // model, so the character itself must be selected afterwards or the legacy choice would
        // stand.
        SelectLegacyCharacter(view->Skin);
    }
    _dataModel.value().SelectCharacter(characterId, /*markAsNew=*/true);
    VandorDebugger::TryRefresh(this);
}

void CharactersManager::SelectLegacyCharacter(const Handle<SkinModel>& legacySkin) {
    if (!legacySkin) {
        VandorLogger::LogError("Legacy skin is null");
        return;
    }
    ServiceController::Get<SkinController>()->SetCurrentSkinFromCharacterPowers(legacySkin);
    _dataModel.value().SelectLegacyCharacter(legacySkin);
    VandorDebugger::TryRefresh(this);
}

// No stored selection counts as the legacy character, just like its explicit id.
bool CharactersManager::IsLegacyCharacterSelected() const {
    const std::string selected = CharactersDataModel::SelectedCharacterId();
    return selected.empty() || selected == LegacyCharacterId;
}

Handle<SkinModel> CharactersManager::GetLegacySkin() const {
    return ServiceController::Get<SkinController>()->GetCurrentSkin();
}

Handle<CharacterModel> CharactersManager::GetSelectedCharacter() {
    return GetCharacterById(CharactersDataModel::SelectedCharacterId());
}

// For callers to whom having no selection is normal: GetSelectedCharacter would log an error for
// the empty id.
Handle<CharacterModel> CharactersManager::TryGetSelectedCharacter() {
    return CharactersDataModel::SelectedCharacterId().empty() ? nullptr : GetSelectedCharacter();
}

Handle<CharacterModel> CharactersManager::GetCharacterById(std::string_view characterId) {
    return RequireId(characterId) ? _dataModel.value().GetCharacterModel(characterId) : nullptr;
}

// Keeps the order and the repeats of the ids given. Ids without a character are dropped, so the
// result can be shorter than the input.
CharacterList CharactersManager::GetCharactersByIds(std::span<const std::string> characterIds) {
    CharacterList characters;
    for (const std::string& id : characterIds) {
        if (const Handle<CharacterModel> character = GetCharacterById(id)) {
            characters.push_back(character);
        }
    }
    return characters;
}

// Filters its own copy of the list, so the characters kept by the manager are not affected.
CharacterList CharactersManager::Where(const std::function<bool(const CharacterModel&)>& isWanted) const {
    CharacterList characters = GetAllCharacters();
    std::erase_if(characters, [&isWanted](const auto& character) { return !isWanted(*character); });
    return characters;
}

// Gives 0 for an unknown character too, so the result does not tell that apart from a character
// without cards.
int CharactersManager::GetCharacterCardCount(std::string_view characterId) {
    const Handle<CharacterModel> character = GetCharacterById(characterId);
    return character ? character->CardCount() : 0;
}

Handle<CharacterModel> CharactersManager::GetCharacterAtIndex(int index) {
    if (!RequireIndex(index, _charactersConfiguration)) {
        return nullptr;
    }
    return GetCharacterById(_charactersConfiguration.CharacterConfigs[index].CharacterId);
}

// Returns -1 for a bad starting index, and the starting index itself when no other character is
// unlocked, even if the one there is locked.
int CharactersManager::FindUnlockedIndex(int startingIndex, int step) {
    if (!RequireIndex(startingIndex, _charactersConfiguration)) {
        return -1;
    }
    const int count = std::ssize(_charactersConfiguration.CharacterConfigs);
    for (int distance = 1; distance < count; ++distance) {
        // Wraps around at both ends. With five characters, start 0 and step -1, distance 1 gives
        // (0 - 1 + 5) % 5 = 4 and distance 4 gives 1. Adding count once is enough for a step of 1
        // or -1, because distance stays below count.
        const int index = (startingIndex + step * distance + count) % count;
        const Handle<CharacterModel> character = GetCharacterAtIndex(index);
        if (character && character->IsUnlocked()) {
            return index;
        }
    }
    return startingIndex;
}

void CharactersManager::AddCharacterCardCount(std::string_view characterId, int count, const Handle<Node>& gainSource,
                                              float particlesDelay) {
    AddCharacterCardCount(GetCharacterById(characterId), count, gainSource, particlesDelay);
}

void CharactersManager::AddCharacterCardCount(const Handle<CharacterModel>& character, int count,
                                              const Handle<Node>& gainSource, float particlesDelay) {
    if (!character) {
        return;
    }
    // The cards are added before either signal goes out, so listeners that read the count see the
    // new one. The manager's own signal also carries the source and the delay for the particles.
    _dataModel.value().AddCharacterCardCount(character->Id(), count);
    OnCardsGained.Raise(character->Id(), gainSource, count, particlesDelay);
    EventBus::FireCardsGained(character, count);
}

// Returns false with nothing spent when the character is missing, legacy or at its maximum, when
// the powers configuration cannot be loaded, or when the price cannot be met. With spendCurrency
// false the upgrade still takes the cards.
bool CharactersManager::UpgradeCharacter(const std::string& characterId, bool spendCurrency) {
    const Handle<CharacterModel> character = GetCharacterById(characterId);
    if (!character || character->IsLegacy() || !TryPreloadPowersConfiguration() || character->IsMaxLevel()) {
        return false;
    }
    // Decided before the level changes, because the price, the currency and the placement must all
    // describe the step being bought.
    const bool evolves = CharactersUtils::NextLevelIsEvolutionLevel(*character);
    const CharacterStepPrice price = evolves ? CharactersUtils::CanEvolveCharacter(characterId, !spendCurrency)
                                             : CharactersUtils::CanUpgradeCharacter(characterId, !spendCurrency);
    if (!price) {
        VandorLogger::LogError("Cannot upgrade character " + characterId + ", not enough resources");
        return false;
    }
    _dataModel->RemoveCharacterCardCount(characterId, price.Cards);
    // One purchase covers all the levels up to the next rank: with 3 left, it adds 3.
    _dataModel->AddCharacterLevel(characterId, CharactersUtils::LevelsUntilNextRank(characterId));
    if (spendCurrency) {
        CurrenciesController::SpendCurrency(evolves ? Currency::GE : Currency::CO, price.Cost,
                                            evolves ? Placement::character_evolve : Placement::character_upgrade);
    }
    // Reported after the level has been added, so the tracked level is the one just reached.
    ReportLevelUp(*character);
    return true;
}

void CharactersManager::ReportLevelUp(const CharacterModel& character) const {
    const CharacterRarityType rarity = character.Config().Rarity;
    TrackingHelper::TrackCharacterLevelUp(character.Id(), rarity, character.VisibleLevel());
    // Holds once no character of this rarity is below its maximum. Locked characters are counted
    // as well, so one of them below the maximum holds the event back.
    if (Where([rarity](const auto& each) { return each.Config().Rarity == rarity && !each.IsMaxLevel(); }).empty()) {
        TrackingHelper::TrackCharacterRarityMaxed(rarity);
    }
}

bool CharactersManager::HasNewCharacter() const {
    return IsInitialized() && !Where(&CharacterModel::IsNew).empty();
}

bool CharactersManager::HasUpgradeAvailable() const {
    if (!CanShowPowers()) {
        return false;
    }
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    // The balance is read once and compared here. With 100 coins and a price of 10 cards and 80
    // coins, a character holding 12 cards counts and one holding 9 does not. A single match is
    // enough.
    return std::ranges::any_of(GetAllCharacters(), [coins](const auto& character) {
        const CharacterStepPrice price = CharactersUtils::CanUpgradeCharacter(character->Id(), true);
        return character->CardCount() >= price.Cards && coins >= price.Cost && !character->IsMaxLevel();
    });
}

CharacterList CharactersManager::GetLockedCharactersByRarity(CharacterRarityType rarity) const {
    return Where([rarity](const auto& each) { return each.Config().Rarity == rarity && !each.IsUnlocked(); });
}

Handle<CharacterModel> CharactersManager::GetRandomLockedCharacterByRarity(CharacterRarityType rarity) const {
    return Random::PickOrDefault(GetLockedCharactersByRarity(rarity));
}

bool CharactersManager::AnyUnlockedCharacterOfRarity(CharacterRarityType rarity) const {
    return !Where([rarity](const auto& each) { return each.Config().Rarity == rarity && each.IsUnlocked(); }).empty();
}

// Whether a character is unlocked is not tested here; NeedsCards alone decides within the rarity.
CharacterList CharactersManager::GetChestCandidatesByRarity(CharacterRarityType rarity) const {
    return Where(
        [rarity](const auto& each) { return each.Config().Rarity == rarity && CharactersUtils::NeedsCards(each); });
}

// Prefers unlocked characters outside the excluded list, but gives way rather than return nothing.
// With A and B unlocked, excluding A gives B, and excluding both gives either of them. With none
// unlocked, a random locked one is taken and the exclusions are not applied.
Handle<CharacterModel> CharactersManager::GetCurrencyCarrierByRarity(CharacterRarityType rarity,
                                                                     const CharacterList& excluded) const {
    const CharacterList unlocked =
        Where([rarity](const auto& each) { return each.Config().Rarity == rarity && each.IsUnlocked(); });
    if (unlocked.empty()) {
        return GetRandomLockedCharacterByRarity(rarity);
    }
    CharacterList preferred = unlocked;
    std::erase_if(preferred, [&excluded](const auto& each) { return std::ranges::count(excluded, each) > 0; });
    return Random::PickOrDefault(preferred.empty() ? unlocked : preferred);
}

void CharactersManager::AddCharacterController(const Handle<CharacterController>& controller) {
    // Drops handles that have become null, then adds the controller unless it is already listed,
    // so registering twice leaves one entry.
    std::erase(_activeCharacterControllers, nullptr);
    if (std::ranges::count(_activeCharacterControllers, controller) == 0) {
        _activeCharacterControllers.push_back(controller);
    }
    VandorDebugger::TryRefresh(this);
}

void CharactersManager::RemoveCharacterController(const Handle<CharacterController>& controller) {
    std::erase(_activeCharacterControllers, controller);
    VandorDebugger::TryRefresh(this);
}

// Checks each handle, because null ones are cleared out only when a controller is added and may be
// present until then.
Handle<CharacterController> CharactersManager::FindLocalController() const {
    const auto found = std::ranges::find_if(
        _activeCharacterControllers, [](const auto& controller) { return controller && controller->IsLocalPlayer(); });
    return found == _activeCharacterControllers.end() ? nullptr : *found;
}

// Does nothing without a local controller. The multiplier is applied in either case, and the full
// charge comes on top when asked for.
void CharactersManager::MultiplyPowersCharge(float multiplier, bool fullCharge) {
    const Handle<CharacterController> controller = FindLocalController();
    if (!controller) {
        return;
    }
    controller->MultiplyPowersCharge(multiplier);
    if (fullCharge) {
        controller->ChargePowersInstantly();
    }
}

// The field is taken from the current match on each call, so a pick reflects the match as it is
// then.
Ref<DummyCharacterModel> CharactersManager::GetRandomBotCharacter(SkinSet additionalExcluded) {
    return BotCharacterPicker(*this, BotField::OfCurrentMatch(*this), additionalExcluded).PickCharacter();
}

Handle<SkinModel> CharactersManager::GetRandomBotClassicSkin(SkinSet additionalExcluded) {
    return BotCharacterPicker(*this, BotField::OfCurrentMatch(*this), additionalExcluded)
        .PickClassicSkin("No legacy character available !!!");
}

bool CharactersManager::IsDefaultGameMode() {
    return GameManager::IsInDefaultMode();
}

// Goes by the skin the main player wears in the match, not by the stored selection. Without a
// ZoneManager, a main player or a skin, the answer is false.
bool CharactersManager::IsLocalPlayerUsingPowers() const {
    const Handle<ZoneManager> zones = ServiceController::TryGet<ZoneManager>();
    const Handle<SkinModel> skin = zones && zones->MainPlayer() ? zones->MainPlayer()->GetSkinModel() : nullptr;
    return IsDefaultGameMode() && skin && skin->IsCharacterPowerSkin();
}

} // namespace Corvel
