/*
 * Holds the list of skins and answers which exist, which are unlocked and which is worn. Lookups
 * by `GetSkinById` fall back to the cube in use, so callers get a skin for an unknown id too. Game
 * unlocks run through `UnlockSkinById`, which reports, notifies, may equip and then raises
 * `OnSkinUnlocked`. Choosing a skin is handed to the characters manager, while
 * `SetCurrentSkinFromCharacterPowers` does the storing. The shop lists, random picks and bot picks
 * are filters over the same list, and their results depend on the feature configuration.
 */
#include "skins/SkinController.h"

#include "characters/CharactersManager.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/FormatText.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "meta/missions/config/FirstWeekConfig.h"
#include "meta/missions/config/RareSkinsUnlockConfig.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinNotificationController.h"
#include "skins/catalogue/SkinCatalogue.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "social/player/NakamaPlayerService.h"
#include "utils/collections/RandomPick.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view CrashKey = "CurrentSkinId";
constexpr int DebugRowsPerPage = 5;

const RareSkinsUnlockConfig& RareSkins() {
    return FeatureManager::Configuration().RareSkinsUnlock.Config();
}

bool Contains(std::span<const std::string> ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

/// Ids that old saves and other players' profiles may hold, and that name no skin.
bool IsReservedId(std::string_view id) {
    return id.empty() || id == "DRAWN_SKIN" || id == "Tosker";
}

// Leaves out the cube, which is unlocked from the start and must not by itself make
// `HasAnyUnlockedSkin` true.
bool IsClassic(const SkinModel& skin) {
    return skin.IsUsableInSkinShop() && !skin.IsCharacterPowerSkin() && !skin.IsCube();
}

bool IsCounted(const SkinModel& skin, SkinShopCategories category, bool includeNonPurchasable) {
    return skin.Category() == category && (includeNonPurchasable || skin.IsUsableInSkinShop());
}

bool Excludes(const SkinExclusions& excluded, const SkinModel& skin) {
    // Indexed by the category's number, so the order here must match that of `SkinShopCategories`,
    // and a new category needs an entry of its own.
    const bool byCategory[] = {excluded.Common, excluded.Rare, excluded.Epic, excluded.Special};
    return byCategory[static_cast<int>(skin.Category())] || (excluded.NonShop && !skin.IsUsableInSkinShop()) ||
           (excluded.Unlocked && !skin.IsLocked()) || Contains(excluded.Ids, skin.Id());
}

SkinList RareMissionSkins() {
    const Handle<RareSkinsUnlockManager> missions = ServiceController::TryGet<RareSkinsUnlockManager>();
    return missions ? missions->GetSkins() : SkinList();
}

// When powers can be shown, an unlocked skin is put on only if the automatic equipping is on and
// not limited.
bool EquipsUnlockedSkins() {
    const CharacterPowersConfig& config = CharactersManager::Config();
    return !ServiceController::Get<CharactersManager>()->CanShowPowers() ||
           (config.ClassicAutoEquip && !config.LimitClassicAutoEquip);
}

void StoreCurrentSkin(const std::string& id) {
    VandorStorage::SetString(SkinController::CurrentSkin, id);
    TrackingHelper::CrashlyticsSetKey(CrashKey, id);
}

} // namespace

SkinController::SkinController() : SkinController(SkinCatalogue::Shipped().CreateSkins()) {}

SkinController::SkinController(std::vector<Ref<SkinModel>> skins) : _gameplayVfxSkins(std::move(skins)) {}

// The test for the feature manager comes first, because both conditions after it depend on
// configuration.
bool SkinController::AlternateCube() {
    return FeatureManager::Exists() && (RareSkins().RuzuvReplacesCube || FirstWeekController::ShouldUseAltCube());
}

std::string SkinController::CubeSkin() {
    return std::string(AlternateCube() ? DefaultSkinAlternate : DefaultSkinLegacy);
}

// The opposite choice from the same flag as `CubeSkin`, so one cube is in use and the other is
// hidden at any time.
std::string SkinController::ExcludedCube() {
    return std::string(AlternateCube() ? DefaultSkinLegacy : DefaultSkinAlternate);
}

bool SkinController::IsSkinShopAvailable() {
    return FeatureManager::Configuration().SkinShop.IsEnabled();
}

void SkinController::RefreshLockStates() {
    for (const Ref<SkinModel>& skin : _gameplayVfxSkins) {
        skin->RefreshLockState();
    }
}

void SkinController::OnServiceInitialize() {
    for (const Ref<SkinModel>& skin : _gameplayVfxSkins) {
        skin->Initialize();
    }
    ApplyDefaultUnlocks();
    // Applies only while no skin is stored. An override from the configuration goes before the
    // cube.
    if (VandorStorage::GetString(CurrentSkin).empty()) {
        const std::string& preferred = RareSkins().DefaultSkinOverride;
        VandorStorage::SetString(CurrentSkin, preferred.empty() ? CubeSkin() : preferred);
    }
    // The worn skin is unlocked whatever its saved state, since the player could otherwise wear a
    // locked one.
    const Handle<SkinModel> current = GetCurrentSkin();
    current->SetLocked(false);
    TrackingHelper::CrashlyticsSetKey(CrashKey, current->Id());
    VandorDebugger::TryAdd(this);
}

void SkinController::ApplyDefaultUnlocks() {
    // The list must contain the cube in use, as `GetSkinById` has nothing else to fall back on.
    GetSkinById(CubeSkin())->SetLocked(false, /*forceWrite=*/true);
    // `GetSkinById` will not do here: it turns the excluded cube's id into the cube in use, which
    // would then be locked again.
    if (const Handle<SkinModel> excluded = TryGetSkinById(ExcludedCube())) {
        excluded->SetLocked(true, /*forceWrite=*/true);
    }
    if (!RareSkins().DefaultSkinOverride.empty()) {
        GetSkinById(RareSkins().DefaultSkinOverride)->SetLocked(false, /*forceWrite=*/true);
    }
}

void SkinController::DrawDebuggerMenu(FieldGroup& group) {
    const auto toggle = [this](const std::string& id) {
        const Handle<SkinModel> skin = GetSkinById(id);
        // Changes the lock alone, with no tracking, notification or `OnSkinUnlocked`, unlike
        // `UnlockSkinById`.
        skin->SetLocked(!skin->IsLocked());
        VandorDebugger::TryRefresh(this);
    };
    using enum SkinShopCategories;
    for (const SkinShopCategories category : {Common, Rare, Epic, Special}) {
        const auto rows = [this, category] {
            std::vector<ListFieldItem> items;
            for (const auto& skin : Where([category](const SkinModel& each) { return each.Category() == category; })) {
                items.emplace_back(fmt::format("{} ({})", skin->Title(), skin->IsLocked() ? "✗" : "✓"), skin->Id(),
                                   skin->Id());
            }
            return items;
        };
        group.ListField(fmt::format("{} Skins", Enum::Name(category)), rows(), DebugRowsPerPage, toggle, rows);
    }
}

// The excluded cube's id leads to the cube in use, and so does an id that is not found. The result
// is null only when that cube is missing from the list. Reserved ids such as "Tosker" take the
// fallback without a warning.
Handle<SkinModel> SkinController::GetSkinById(std::string_view id) const {
    if (const Handle<SkinModel> skin = TryGetSkinById(id == ExcludedCube() ? CubeSkin() : id)) {
        return skin;
    }
    const Handle<SkinModel> fallback = TryGetSkinById(CubeSkin());
    if (fallback && !IsReservedId(id)) {
        VandorLogger::LogWarning(fmt::format("Skin with id {} not found. Fallback to '{}' skin", id, fallback->Id()),
                                 LogCategory::Player);
    }
    return fallback;
}

// Has no fallback: an unknown id gives null, which makes it the one to use for testing whether a
// skin exists.
Handle<SkinModel> SkinController::TryGetSkinById(std::string_view id) const {
    const auto found = std::ranges::find_if(_gameplayVfxSkins, [id](const auto& skin) { return skin->IsKnownAs(id); });
    return found == _gameplayVfxSkins.end() ? nullptr : found->Get();
}

// An unknown id is answered with the lock state of the cube, because of the fallback in
// `GetSkinById`.
bool SkinController::IsSkinUnlocked(std::string_view id) const {
    const Handle<SkinModel> skin = GetSkinById(id);
    return skin && !skin->IsLocked();
}

bool SkinController::HasAnyUnlockedSkin() const {
    return std::ranges::any_of(_gameplayVfxSkins,
                               [](const auto& skin) { return !skin->IsLocked() && IsClassic(*skin); });
}

SkinList SkinController::Where(const std::function<bool(const SkinModel&)>& isWanted) const {
    SkinList skins;
    for (const Ref<SkinModel>& skin : _gameplayVfxSkins) {
        if (isWanted(*skin)) {
            skins.emplace_back(skin);
        }
    }
    return skins;
}

SkinList SkinController::GetAllShopSkins() const {
    return Where(&SkinModel::IsUsableInSkinShop);
}

SkinList SkinController::GetAllChapterSkins() const {
    return Where(&SkinModel::IsChapter1Skin);
}

SkinList SkinController::GetShopSkinsByCategory(SkinShopCategories category) const {
    // The rare skins on show are those of the missions, and there are none while their manager is
    // not running. The counting methods below go by the category for rare skins too.
    if (category == SkinShopCategories::Rare) {
        return RareMissionSkins();
    }
    return Where([category](const SkinModel& skin) { return IsCounted(skin, category, false); });
}

int SkinController::GetTotalSkinsCountByCategory(SkinShopCategories category, bool includeNonPurchasable) const {
    return std::ranges::count_if(_gameplayVfxSkins,
                                 [&](const auto& skin) { return IsCounted(*skin, category, includeNonPurchasable); });
}

int SkinController::GetUnlockedSkinsCountByCategory(SkinShopCategories category, bool includeNonPurchasable) const {
    return std::ranges::count_if(_gameplayVfxSkins, [&](const auto& skin) {
        return !skin->IsLocked() && IsCounted(*skin, category, includeNonPurchasable);
    });
}

// A skin that belongs to the chapter and to the shop counts once. Power skins from the shop are
// left out, and the unlocked characters are added from their own manager once it is initialized.
int SkinController::GetUnlockedSkinsCount() const {
    const int skins = std::ranges::count_if(_gameplayVfxSkins, [](const auto& skin) {
        return !skin->IsLocked() &&
               (skin->IsChapter1Skin() || (skin->IsUsableInSkinShop() && !skin->IsCharacterPowerSkin()));
    });
    const Handle<CharactersManager> characters = ServiceController::TryGet<CharactersManager>();
    return skins + (characters && characters->IsInitialized() ? characters->GetUnlockedCharactersCount() : 0);
}

std::string SkinController::GetCurrentOutfitId(const std::string& skinId) const {
    return CharacterOutfitPersistentData::GetWornOutfit(skinId);
}

Handle<SkinModel> SkinController::GetCurrentSkin() const {
    const std::string stored = VandorStorage::GetString(CurrentSkin);
    const Handle<SkinModel> skin = GetSkinById(stored);
    // Despite being a getter, this rewrites a stored obsolete id as the present one. The test for
    // an empty text keeps a skin without an obsolete id from matching an empty store.
    if (skin && !stored.empty() && skin->ObsoleteId() == stored) {
        VandorStorage::SetString(CurrentSkin, skin->Id());
    }
    return skin;
}

bool SkinController::IsStoredSkinKnown() const {
    // `GetSkinById` would answer with the cube for an unknown id and so hide the difference.
    return TryGetSkinById(VandorStorage::GetString(CurrentSkin)) != nullptr;
}

void SkinController::SetCurrentSkin(std::string_view skinId) {
    SetCurrentSkin(GetSkinById(skinId));
}

// Stores nothing itself; the selection is left to the characters manager, which must be running.
void SkinController::SetCurrentSkin(const Handle<SkinModel>& skin) {
    ServiceController::Get<CharactersManager>()->SelectLegacyCharacter(skin);
}

void SkinController::SetCurrentSkinFromCharacterPowers(const Handle<SkinModel>& skin) {
    if (!skin) {
        VandorLogger::LogError("Current skin is null", LogCategory::Player);
        return;
    }
    // Stored before the event is raised, so a listener that asks for the current skin gets the new
    // one.
    StoreCurrentSkin(skin->Id());
    OnSkinSelected.Raise(skin);
    if (const Handle<NakamaPlayerService> profile = ServiceController::TryGet<NakamaPlayerService>()) {
        profile->UpdateSkinId(skin->Id());
    }
}

// Changes the store and the crash key only; `OnSkinSelected` is not raised and the player's
// profile is not updated.
void SkinController::ResetCurrentSkinToDefault() {
    StoreCurrentSkin(CubeSkin());
}

Handle<SkinModel> SkinController::UnlockSkinById(std::string_view id, std::string_view unlockSource,
                                                 SkinUnlockOptions options) {
    const Handle<SkinModel> skin = GetSkinById(id);
    // A skin that is already unlocked is returned without any report or event, so a repeated
    // unlock counts once. An unknown id usually ends here as well, since it resolves to the
    // unlocked cube.
    if (!skin || !skin->IsLocked()) {
        return skin;
    }
    // Has to precede the report, whose total of unlocked skins includes this one.
    skin->SetLocked(false);
    ReportUnlock(*skin, unlockSource, std::move(options.AdditionalTrackingData));

    if (!skin->SkipNotification() && !options.IgnoreNotification) {
        if (const auto notifications = ServiceController::TryGet<SkinNotificationController>()) {
            notifications->NotifySkinUnlocked({skin, options.ShowChallengeSource}, options.ForceShowNotification);
        } else {
            // A mission that the start finds complete, the day's return for one, unlocks before the home is built.
            SkinNotificationController::QueueBeforeStart({skin->Id(), options.ShowChallengeSource});
        }
    }

    const Handle<GameplayController> gameplay = ServiceController::TryGet<GameplayController>();
    const bool isInGame = gameplay && gameplay->IsInGame();
    // A skin unlocked in the middle of a game is not put on, even when the options ask for it.
    if (options.SetAsCurrent && !isInGame && EquipsUnlockedSkins()) {
        SetCurrentSkin(skin);
    }
    TrackingHelper::CrashlyticsLog(FormatText("Unlock skin: {0}, isCurrentlyInGame: {1}", skin->Id(), isInGame));
    // Raised last, when the skin has been reported and, where allowed, selected.
    OnSkinUnlocked.Raise(skin);
    return skin;
}

void SkinController::ReportUnlock(const SkinModel& skin, std::string_view unlockSource,
                                  Sdk::EventProperties parameters) const {
    const int unlocked = std::ranges::count_if(_gameplayVfxSkins, [](const auto& each) { return !each->IsLocked(); });
    // Keeps a total that the caller has already supplied.
    parameters.try_emplace("total_unlocked_count", unlocked);
    TrackingHelper::TrackNewItem(skin.Id(), "skin", unlockSource, parameters);

    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        // The category's number is added to the first metric, so the metrics from `CommonSkins` on
        // must follow the order of the categories: Epic, with number 2, lands two after it. Each
        // unlock advances this metric and the general one.
        const int categoryMetric = static_cast<int>(MissionMetrics::CommonSkins) + static_cast<int>(skin.Category());
        missions->RegisterProgress(MissionMetrics::Skins, 1);
        missions->RegisterProgress(static_cast<MissionMetrics>(categoryMetric), 1);
    }
}

Handle<SkinModel> SkinController::UnlockSkin(const Handle<SkinModel>& skin, std::string_view unlockSource,
                                             SkinUnlockOptions options) {
    // Goes back through the id, so the handle must not be null.
    return UnlockSkinById(skin->Id(), unlockSource, std::move(options));
}

void SkinController::DebugUnlockAllSkins() {
    UnlockSilently(GetAllShopSkins());
}

void SkinController::DebugUnlockAllChapterSkins() {
    UnlockSilently(GetAllChapterSkins());
}

// Silent only in that no notification is shown; tracking, mission progress and `OnSkinUnlocked`
// take place as for any unlock.
void SkinController::UnlockSilently(const SkinList& skins) {
    for (const Handle<SkinModel>& skin : skins) {
        UnlockSkin(skin, "", {.IgnoreNotification = true});
    }
}

Handle<SkinModel> SkinController::GetRandomSkin(const SkinExclusions& excluded) const {
    // Looked up once before the filter runs. When the worn skin is allowed this stays null, which
    // equals no skin's address and so excludes nothing.
    const Handle<SkinModel> worn = excluded.LocalPlayerSkin ? GetCurrentSkin() : nullptr;
    return Random::PickOrDefault(Where([&](const SkinModel& skin) {
        return worn.Get() != &skin && skin.IsUsableByOpponents() && !skin.IsCharacterPowerSkin() &&
               !Excludes(excluded, skin);
    }));
}

// Each category is excluded unless the token is its own: an epic token leaves `Epic` false and the
// other three true. A currency that is none of these tokens excludes all four, and the result is
// null.
Handle<SkinModel> SkinController::GetRandomSkinByToken(Currency token, bool excludeUnlockedSkins) const {
    return GetRandomSkin({.LocalPlayerSkin = true,
                          .Epic = token != Currency::SKIN_EPIC_TOKEN,
                          .Rare = token != Currency::SKIN_RARE_TOKEN,
                          .Unlocked = excludeUnlockedSkins,
                          .Common = token != Currency::SKIN_COMMON_TOKEN,
                          .Special = token != Currency::SKIN_SPECIAL_TOKEN,
                          .NonShop = true});
}

bool SkinController::IsSkinAvailable(Currency currency) const {
    // Makes a real draw among the locked skins, so the answer follows the same rules as the draw
    // itself.
    return GetRandomSkinByToken(currency, /*excludeUnlockedSkins=*/true) != nullptr;
}

// Skips skins that the rare missions or the first week give as rewards, so that a random unlock
// does not take them early.
Handle<SkinModel> SkinController::TryGetRandomClassicLockedSkin() const {
    const SkinList missionRewards = RareMissionSkins();
    // Stays empty while the first week is off, and then excludes nothing.
    std::span<const std::string> onboardingRewards;
    if (FirstWeekController::IsEnabled()) {
        onboardingRewards = FeatureManager::Configuration().FirstWeek.Config().TapsSkins;
    }
    return Random::PickOrDefault(Where([&](const SkinModel& skin) {
        const auto isThisOne = [&skin](const Handle<SkinModel>& reward) { return reward.Get() == &skin; };
        return skin.IsLocked() && IsClassic(skin) && std::ranges::none_of(missionRewards, isThisOne) &&
               !Contains(onboardingRewards, skin.Id());
    }));
}

bool SkinController::IsAnyRandomClassicLockedSkinAvailable() const {
    return TryGetRandomClassicLockedSkin() != nullptr;
}

// Wider than `GetRandomBotSkin`: the worn skin, power skins and epics may all be in the pool.
SkinList SkinController::GetBotSkinsPool() const {
    std::vector<std::string> excluded;
    AppendChapterExcludedSkinIds(excluded);
    return Where([&](const SkinModel& skin) { return skin.IsUsableByOpponents() && !Contains(excluded, skin.Id()); });
}

Handle<SkinModel> SkinController::GetRandomBotSkin(std::span<const std::string> exclusions) const {
    std::vector<std::string> ids(exclusions.begin(), exclusions.end());
    AppendChapterExcludedSkinIds(ids);
    // Bots get no epic skins while the skin shop is enabled.
    const bool noEpics = IsSkinShopAvailable();
    const Handle<SkinModel> skin = GetRandomSkin({.LocalPlayerSkin = true, .Epic = noEpics, .Ids = ids});
    // When the excluded ids leave nothing, the second draw ignores them, so a bot may repeat a
    // skin rather than have none. The worn skin and the rule on epics still hold, and the result
    // can still be null.
    return skin ? skin : GetRandomSkin({.LocalPlayerSkin = true, .Epic = noEpics});
}

// Adds to the ids already in the list. With chapters off, the whole family is excluded; with them
// on, only skins not yet reached, and only in chapter mode. In any other mode nothing is added.
void SkinController::AppendChapterExcludedSkinIds(std::vector<std::string>& ids) {
    if (!ChaptersController::Enabled()) {
        const auto& family = FeatureManager::Configuration().Chapters.Config().FamilySkinsOrder;
        ids.insert(ids.end(), family.begin(), family.end());
        return;
    }
    const Handle<ChaptersController> chapters = ServiceController::TryGet<ChaptersController>();
    if (chapters && chapters->GetProgressionMode() == ProgressionMode::Chapter) {
        chapters->AppendUnreachedSkinsIds(ids);
    }
}

} // namespace Corvel
