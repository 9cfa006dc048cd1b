/*
 * Takes a card chest from request to payout. OpenChest gets the contents from the cache or
 * generates them, caches them under the prize id, changes the light and shows the popup; OnClosed
 * then gives the cards, the skin and any unpaid currency, and lets ChestsController go on. One
 * chest is active in VandorStorage while others still to be given wait in Preferences, so a chest
 * that is opened again keeps its contents. _openedView marks the span from opening to payout, and
 * both OnClosed and HandlePopupExternallyClosed do nothing outside it.
 */
#include "chests/PowersChestController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "chests/ChestsController.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/PreferencesSaver.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Clipboard.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/world/WorldDataModel.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"
#include "utils/lighting/LightController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Corvel {

namespace {

constexpr std::string_view Tag = "PowersChestController";

// What a ChestType means to the generator: the rarity to start from, and whether a new character
// is demanded rather than left to chance.
struct ChestMapping {
    CharacterRarityType Rarity = CharacterRarityType::Common;
    bool NewCharacter = false;
};

// CommonNewChar and CommonFtue give the same result, so the generator can't tell them apart. Types
// that have no card rarity, such as Coins, Gems and Skin, end in the default branch, which logs an
// error and deals a plain Common chest.
ChestMapping MapChestType(ChestType type) {
    using enum ChestType;
    using R = CharacterRarityType;
    switch (type) {
    case Common:
        return {R::Common, false};
    case Rare:
        return {R::Rare, false};
    case Epic:
        return {R::Epic, false};
    case Legendary:
        return {R::Legendary, false};
    case CommonNewChar:
    case CommonFtue:
        return {R::Common, true};
    case RareNewChar:
        return {R::Rare, true};
    case EpicNewChar:
        return {R::Epic, true};
    case LegendaryNewChar:
        return {R::Legendary, true};
    case Classic:
        return {R::Classic, false};
    default:
        VandorLogger::LogError(fmt::format("[{}] OpenChest: Unknown rarity type {}", Tag, Enum::Name(type)));
        return {R::Common, false};
    }
}

// Gives the position in ChestsFallbackTaps. Types that hold no cards share a position with a card
// rarity: Coins with Common at 0, Gems with Epic at 2, Skin with Legendary at 3.
int FallbackIndexOf(ChestType type) {
    using enum ChestType;
    switch (type) {
    case Coins:
    case Common:
    case CommonNewChar:
        return 0;
    case Rare:
    case RareNewChar:
        return 1;
    case Gems:
    case Epic:
    case EpicNewChar:
        return 2;
    case Skin:
    case Legendary:
    case LegendaryNewChar:
        return 3;
    case Classic:
        return 4;
    default:
        VandorLogger::LogWarning(fmt::format("[{}] GetChestFallbackCurrency: Unknown chest type {}, returning default.",
                                             Tag, Enum::Name(type)));
        return 0;
    }
}

bool IsFamilySkin(const std::string& skinId) {
    // Enabled is tested first so that the chapters configuration is read only while chapters are
    // on. An empty id, as from a chest opened without a payload, is never a family skin.
    if (!ChaptersController::Enabled() || skinId.empty()) {
        return false;
    }
    const auto& order = FeatureManager::Configuration().Chapters.Config().FamilySkinsOrder;
    return std::ranges::find(order, skinId) != order.end();
}

ChestOpenReport ReportOf(const PowersChestOpenModel& content) {
    ChestOpenReport report{.FinalRarity = std::string(Enum::Name(content.Rarity)),
                           .HasNewCharacter = content.HasNewCharacter};
    for (const PowersChestTapModel& tap : content.Upgrades) {
        report.RarityUpgrades += tap.UpgradeType == ChestUpgradeType::UpgradeRarity ? 1 : 0;
    }
    for (const PowersChestCharacterModel& entry : content.Characters) {
        if (entry.Character) {
            // An entry paid as currency still appears under its character's rarity, but with 0
            // cards: 5 cards that became currency are reported as 0.
            report.Entries.push_back({entry.Character->Config().Rarity, entry.IsCurrency ? 0 : entry.NewCards});
        }
    }
    return report;
}

/// The contents of chests still to be given that another chest's showing set aside, by prize id.
Json WaitingChests() {
    const std::optional<Json> parsed = Json::TryParse(Preferences::GetString(PowersChestController::WaitingChestsKey));
    // Text that does not parse, or parses to something other than an object, reads as no waiting
    // chests, so callers can search the result without a check.
    return parsed && parsed->IsObject() ? *parsed : Json::MakeObject();
}

} // namespace

// The handle itself is not what gets stored: the id is written in its place, and an entry without
// a character writes an empty id.
void PowersChestCharacterModel::OnBeforeWrite() {
    CharacterId = Character ? Character->Id() : std::string();
}

// Turns the stored id back into a handle. It stays empty when the id is empty or CharactersManager
// is not available, so code that walks the entries has to test Character first.
void PowersChestCharacterModel::OnAfterRead() {
    Character = {};
    if (!CharacterId.empty()) {
        if (const auto characters = ServiceController::TryGet<CharactersManager>()) {
            Character = characters->GetCharacterById(CharacterId);
        }
    }
}

// An index past the end takes the last tap and a negative one the first: with four taps, Classic's
// 4 gives the tap at 3. Only an empty list gives an empty id.
std::string PowersChestConfig::GetChestFallbackTap(int index) const {
    if (ChestsFallbackTaps.empty()) {
        return {};
    }
    return ChestsFallbackTaps[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(ChestsFallbackTaps.size()) - 1))];
}

PowersChestController::PowersChestController() = default;

PowersChestController::~PowersChestController() = default;

void PowersChestController::OnServiceInitialize() {
    _worldDataModel = std::make_unique<WorldDataModel>();
    // The characters' remote configuration carries the tunables of the card chests as one JSON text.
    const std::string& json = CharactersManager::Config().ChestsConfigJson;
    // With no remote text, _config keeps the defaults of PowersChestConfig.
    if (!json.empty()) {
        _config = JsonSerializer::Deserialize<PowersChestConfig>(json);
    }
}

void PowersChestController::CopyHardcodedJson() {
    // Serializes a freshly built config rather than _config, so the copied text shows the built-in
    // values even after a remote configuration was read.
    Clipboard::SetText(JsonSerializer::Serialize(PowersChestConfig{}));
}

// IsFirstChest reads this count. ApplyContent raises it for each chest that is not Classic,
// whether or not a new character was in it.
int PowersChestController::NewCharChestsOpened() const {
    return VandorStorage::GetInt(NewCharChestsOpenedKey);
}

void PowersChestController::SetNewCharChestsOpened(int count) {
    VandorStorage::SetInt(NewCharChestsOpenedKey, count);
}

std::string PowersChestController::CachedChestJson() const {
    return VandorStorage::GetString(CachedChestJsonKey);
}

void PowersChestController::SetCachedChestJson(const std::string& json) {
    VandorStorage::SetString(CachedChestJsonKey, json);
}

// The prize that CachedChestJson belongs to; the two have meaning only as a pair. A cleared cache
// is an empty text with id 0, and readers recognise it by the text, not by the id.
int PowersChestController::CachedChestPrizeId() const {
    return VandorStorage::GetInt(CachedChestPrizeIdKey);
}

void PowersChestController::SetCachedChestPrizeId(int prizeId) {
    VandorStorage::SetInt(CachedChestPrizeIdKey, prizeId);
}

int PowersChestController::ClassicChestPurchaseCount() const {
    return VandorStorage::GetInt(ClassicChestPurchaseCountKey);
}

void PowersChestController::SetClassicChestPurchaseCount(int count) {
    VandorStorage::SetInt(ClassicChestPurchaseCountKey, count);
}

int PowersChestController::GetMinimalCardCountForRarity(int rarityIndex) const {
    const auto& counts = _config.StartCardCounts;
    if (counts.empty()) {
        return 0;
    }
    // A rarity beyond the list takes its last count: with counts 2, 4 and 6, index 4 gives 6.
    return counts[static_cast<std::size_t>(std::clamp(rarityIndex, 0, static_cast<int>(counts.size()) - 1))];
}

CurrencyAmount PowersChestController::GetChestFallbackCurrency(ChestType chestType) const {
    return ServiceController::Get<EconomyController>()->GetTap(_config.GetChestFallbackTap(FallbackIndexOf(chestType)));
}

bool PowersChestController::IsFtueChest() const {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // Once powers can be shown this chest is no longer due, however many countries are conquered.
    if (characters && characters->CanShowPowers()) {
        return false;
    }
    const int conquered = _worldDataModel ? _worldDataModel->TotalCountriesConqueredCount() : 0;
    // A missing world model counts as 0 countries. With the threshold at 3, two conquered
    // countries give false and three give true.
    return conquered >= _config.ForceFtueChestCountries;
}

bool PowersChestController::TryForceFtueChest() {
    if (!IsFtueChest()) {
        return false;
    }
    // The coroutine waits a frame before it opens the chest, so the caller gets true before
    // anything is on screen.
    OpenFtueChestNextFrame().Forget();
    return true;
}

Task<> PowersChestController::OpenFtueChestNextFrame() {
    co_await Wait::NextFrame();
    ServiceController::Get<ChestsController>()->Open(ChestType::CommonFtue, "existing_user", {}, nullptr, {}, false);
}

// Without a prize id this answers for the active chest, whatever its prize. With one, either the
// active chest must match or the waiting set must hold that id: if prize 7 is active and 9 is
// asked for, the text kept under 9 is used, and without one the result is empty.
std::optional<PowersChestOpenModel> PowersChestController::TryGetCachedChest(std::optional<int> prizeId) const {
    const std::string json = CachedChestJson();
    if (prizeId && (json.empty() || *prizeId != CachedChestPrizeId())) {
        const Json waiting = WaitingChests();
        if (const Json* aside = waiting.Find(std::to_string(*prizeId)); aside && aside->IsString()) {
            return ReadCachedChest(aside->AsString());
        }
    }
    // Tested only after the waiting set, because a chest can wait there while nothing is active.
    if (json.empty()) {
        return std::nullopt;
    }
    if (prizeId && *prizeId != CachedChestPrizeId()) {
        // A cached chest that is still stored is not stale: it waits aside once this one is cached.
        const auto chests = ServiceController::TryGet<ChestsController>();
        if (chests && chests->IsStored(CachedChestPrizeId())) {
            return std::nullopt;
        }
        VandorLogger::LogWarning(
            fmt::format("[{}] TryGetCachedChest: cache mismatch (requested prizeId={}, ", Tag, *prizeId) +
                fmt::format("cached prizeId={}) - discarding stale cache, generating fresh chest instead",
                            CachedChestPrizeId()),
            LogCategory::Powers);
        return std::nullopt;
    }
    return ReadCachedChest(json);
}

// Turns cached text into contents that can still be given, or into nothing. Text that fails to
// deserialize is logged and treated as no cache, so ContentToOpen deals a new chest instead of
// failing.
std::optional<PowersChestOpenModel> PowersChestController::ReadCachedChest(const std::string& json) {
    try {
        auto content = JsonSerializer::Deserialize<PowersChestOpenModel>(json);
        if (content.Rarity != CharacterRarityType::Classic) {
            return content;
        }
        if (content.ClassicSkinId.empty()) {
            return std::nullopt;
        }
        const Handle<SkinController> skins = ServiceController::Get<SkinController>();
        const auto rare = skins->GetShopSkinsByCategory(SkinShopCategories::Rare);
        // A cached classic chest is kept when its skin is in the Rare shop category, or when some
        // random classic skin is still locked. With neither, it is dropped and ContentToOpen has
        // to generate again.
        const bool isRare = std::ranges::any_of(
            rare, [&](const Handle<SkinModel>& skin) { return skin && skin->Id() == content.ClassicSkinId; });
        if (isRare || skins->IsAnyRandomClassicLockedSkinAvailable()) {
            return content;
        }
        return std::nullopt;
    } catch (const std::exception& error) {
        VandorLogger::LogException(error, LogCategory::General);
        return std::nullopt;
    }
}

// Makes this chest the active one without losing another that is still to be given. If 7 is active
// and 9 opens, the text of 7 moves to the waiting set as long as ChestsController still stores 7,
// waiting text for 9 is dropped, and 9 becomes active.
void PowersChestController::CacheChest(int prizeId, const PowersChestOpenModel& content) {
    const Json waiting = WaitingChests();
    const Handle<ChestsController> chests = ServiceController::Get<ChestsController>();
    Json kept = Json::MakeObject();
    for (const JsonMember& member : waiting.Members()) {
        const char* end = member.Key.data() + member.Key.size();
        int id = 0;
        const auto read = std::from_chars(member.Key.data(), end, id);
        // A key is kept only if all of it reads as a number: for 12a, from_chars stops at the
        // letter and read.ptr falls short of end. Ids that are no longer stored go too, which
        // keeps the set from growing without limit.
        if (read.ec == std::errc() && read.ptr == end && id != prizeId && chests->IsStored(id)) {
            kept.Set(member.Key, member.Value);
        }
    }
    // The old text and id have to be read before the setters below overwrite them.
    const std::string previous = CachedChestJson();
    const int previousId = CachedChestPrizeId();
    if (!previous.empty() && previousId != prizeId && chests->IsStored(previousId)) {
        kept.Set(std::to_string(previousId), previous);
    }
    if (kept.Size() > 0) {
        Preferences::SetString(WaitingChestsKey, kept.Dump());
    } else {
        Preferences::DeleteKey(WaitingChestsKey);
    }
    SetCachedChestJson(JsonSerializer::Serialize(content));
    SetCachedChestPrizeId(prizeId);
    PreferencesSaver::Save();
}

/// The chest dealt for this prize before, when it is still cached; else a new one.
std::optional<PowersChestOpenModel>
PowersChestController::ContentToOpen(ChestType rarity, int prizeId, const std::string& payload, bool paidChest) const {
    if (std::optional<PowersChestOpenModel> cached = TryGetCachedChest(prizeId)) {
        // Its cards are given when it closes, so they count on from what each owned hero holds now: another chest
        // may have given the same heroes cards since this one was dealt.
        for (PowersChestCharacterModel& entry : cached->Characters) {
            if (entry.Character && !entry.IsCurrency && !entry.IsNew) {
                // If a hero held 10 cards when the chest was dealt and holds 14 now, Cards becomes
                // 14, while NewCards stays as dealt. New characters are left out, since their
                // count starts from 0.
                entry.Cards = entry.Character->CardCount();
                entry.RequiredCards = CharactersUtils::GetUpgradeCardsRequired(entry.Character->Id());
            }
        }
        return cached;
    }
    const ChestMapping mapping = MapChestType(rarity);
    if (std::optional<PowersChestOpenModel> content =
            GenerateChest(mapping.Rarity, mapping.NewCharacter, payload, paidChest)) {
        return content;
    }
    if (mapping.Rarity == CharacterRarityType::Classic) {
        // Every classic skin is owned: the chest gives what a classic prize with no skin left is made, a common one.
        return GenerateChest(CharacterRarityType::Common, false, {}, paidChest);
    }
    // Reached when GenerateChest had no CharactersManager to draw characters from.
    return std::nullopt;
}

// The order matters. The contents are cached before anything is shown, so a chest cut short comes
// back with the same contents. _openedView is set before the sequences that call OnClosed
// directly, because OnClosed does nothing while it is false.
void PowersChestController::OpenChest(ChestType rarity, int prizeId, const std::string& payload,
                                      const Handle<Node>& origin, bool paidChest) {
    CharactersUtils::SetIsFtueChest(rarity == ChestType::CommonFtue);
    std::optional<PowersChestOpenModel> content = ContentToOpen(rarity, prizeId, payload, paidChest);
    if (!content) {
        // Nothing to give, at this start or any later one: the chest is forgotten, and the flow goes on to the next
        // chest, or ends.
        VandorLogger::LogWarning(fmt::format("[{}] OpenChest: nothing to give for prize {}", Tag, prizeId),
                                 LogCategory::Powers);
        const Handle<ChestsController> chests = ServiceController::Get<ChestsController>();
        chests->PreClose();
        chests->Close();
        return;
    }
    CacheChest(prizeId, *content);

    const Handle<LightController> lights = ServiceController::Get<LightController>();
    // Read before SetLight changes it, since RestoreLight goes back to this id.
    _lastLight = static_cast<int>(lights->CurrentLightId());
    lights->SetLight(LightIds::Home, /*instantly=*/false);
    _openedView = true;

    PowersChestPopupMode mode = PowersChestPopupMode::Normal;
    Handle<Node> popupOrigin = origin;
    // A family skin bypasses the FTUE sequence choice below, so its popup is shown even when that
    // choice would have skipped it.
    if (IsFamilySkin(payload)) {
        mode = PowersChestPopupMode::SkinDiscovery;
        popupOrigin = {};
    } else {
        switch (CharactersUtils::GetFtueChestSequenceType()) {
        case FtueChestSequenceType::SkipAll:
            // SkipAll also marks the tutorial as seen, then shares the next case: the contents are
            // given at once and no popup is opened.
            CharacterPowersTutorialScreenView::SetSeenFlagTrue();
            [[fallthrough]];
        case FtueChestSequenceType::SkipToTutorial:
            OnClosed(*content);
            return;
        case FtueChestSequenceType::SkipToCharInfo:
            mode = PowersChestPopupMode::Discovered;
            popupOrigin = {};
            break;
        default:
            break;
        }
    }
    OpenPopupAsync(std::move(*content), popupOrigin, static_cast<int>(mode)).Forget();
}

// Takes its arguments by value because the coroutine can outlive the locals of OpenChest. The
// popup and the completed callback share one model, so OnClosed receives the contents in whatever
// state the popup left them.
Task<> PowersChestController::OpenPopupAsync(PowersChestOpenModel content, Handle<Node> origin, int mode) {
    auto model = std::make_shared<PowersChestOpenModel>(std::move(content));
    PowersChestPopupData data;
    data.OpenModel = model;
    data.CompletedCallback = WhileAlive(this, [this, model] { OnClosed(*model); });
    data.UiOrigin = origin;
    data.Mode = static_cast<PowersChestPopupMode>(mode);
    const Handle<PowersChestPopupView> popup =
        co_await ServiceController::Get<UIController>()->OpenPopup<PowersChestPopupView>({}, std::move(data));
    if (popup) {
        co_return;
    }
    // No popup came up, so the flow ends here. Nothing is given and the cache is left alone, so a
    // later OpenChest for the same prize can find these contents again.
    RestoreLight();
    _openedView = false;
    ServiceController::Get<ChestsController>()->Close();
}

// Ends a chest whose popup went away without completing; after a normal close the guard makes it
// do nothing. OnClosed gets the stored contents, which carry the CurrenciesGranted mark, so
// currency already paid is not paid again.
void PowersChestController::HandlePopupExternallyClosed() {
    if (!_openedView) {
        return;
    }
    if (std::optional<PowersChestOpenModel> cached = TryGetCachedChest()) {
        OnClosed(*cached);
        return;
    }
    // The classic reveal has already given its skin and cleared the cache: only the flow is left to end.
    RestoreLight();
    _openedView = false;
    const Handle<ChestsController> chests = ServiceController::Get<ChestsController>();
    chests->PreClose();
    chests->Close();
    chests->Save();
}

// Records in the cache that the currency cards are paid, so that a payout made from the cache
// skips them.
void PowersChestController::MarkCurrenciesGranted() {
    if (!_openedView) {
        return;
    }
    std::optional<PowersChestOpenModel> cached = TryGetCachedChest();
    if (!cached) {
        return;
    }
    // The stored chest, not the popup's copy: the popup has already raised its rarity and cards.
    cached->CurrenciesGranted = true;
    SetCachedChestJson(JsonSerializer::Serialize(*cached));
    // Saved at once: if the mark were lost after the currency had been added, ApplyContent would
    // pay the same cards again.
    PreferencesSaver::ForceImmediateSave();
}

// Pays out the contents once. A second call, such as a completed callback that follows a close
// from outside, stops at the guard because _openedView is already false.
void PowersChestController::OnClosed(const PowersChestOpenModel& content) {
    if (!_openedView) {
        return;
    }
    RestoreLight();
    const Handle<ChestsController> chests = ServiceController::Get<ChestsController>();
    // Forgotten before the cards are given, so that the one save of both leaves no chest to show again.
    chests->PreClose();
    ApplyContent(content);
    chests->Close();
    chests->Save();
    _openedView = false;
}

/// Unlocks a new character, adds the cards, and equips it when the chest or the entry says so.
void PowersChestController::GiveCards(const PowersChestCharacterModel& entry, bool chestAutoEquips) {
    const Handle<CharactersManager> characters = ServiceController::Get<CharactersManager>();
    const std::string id = entry.Character->Id();
    if (entry.IsNew) {
        // The level comes before the cards, so the cards below go to a character that is already
        // unlocked.
        entry.Character->AddLevelInternal(1.f, /*markAsNew=*/true);
        TrackingHelper::TrackCharacterUnlocked(id, entry.Character->Config().Rarity, "chest");
    }
    characters->AddCharacterCardCount(id, entry.NewCards);
    // UseButton decides which flag counts: the chest's AutoEquip when it is on, the entry's own
    // when it is off. The other flag is ignored.
    if (CharactersManager::Config().UseButton ? chestAutoEquips : entry.AutoEquip) {
        characters->SelectCharacter(id);
    }
}

void PowersChestController::RestoreLight() {
    ServiceController::Get<LightController>()->SetLight(static_cast<LightIds>(_lastLight), /*instantly=*/false);
}

void PowersChestController::ApplyContent(const PowersChestOpenModel& content) {
    if (content.Rarity != CharacterRarityType::Classic) {
        // Classic chests are left out, so opening one does not use up the first chest: the next
        // Common chest can still be it.
        SetNewCharChestsOpened(NewCharChestsOpened() + 1);
    }
    // With the text empty, TryGetCachedChest called without a prize id finds nothing from here on,
    // so these contents can't be read back and given a second time.
    SetCachedChestJson({});
    SetCachedChestPrizeId(0);
    for (const PowersChestCharacterModel& entry : content.Characters) {
        // The popup pays currency cards as it plays; a chest that ends without that (closed from outside before,
        // or never shown) pays them here.
        if (entry.IsCurrency && !content.CurrenciesGranted) {
            CurrenciesController::AddCurrency(entry.Currency, Placement::character_chest);
        }
        // An entry whose character could not be found again after reading is passed over.
        if (!entry.IsCurrency && entry.Character) {
            GiveCards(entry, content.AutoEquip);
        }
    }
    // The classic reveal gives its chest's skin as it shows it; a chest that ends without its reveal, closed from
    // outside first, gives it here.
    if (content.Rarity == CharacterRarityType::Classic && !content.ClassicSkinId.empty()) {
        const Handle<SkinController> skins = ServiceController::Get<SkinController>();
        // When the reveal has already given the skin, this test keeps it from being unlocked
        // again.
        if (!skins->IsSkinUnlocked(content.ClassicSkinId)) {
            skins->UnlockSkinById(content.ClassicSkinId, "",
                                  {.IgnoreNotification = true, .SetAsCurrent = false, .ShowChallengeSource = true});
        }
    }
    TrackingHelper::TrackPowersChestOpened(ReportOf(content));
    PreferencesSaver::ForceImmediateSave();
}

// True means that a forced chest is on its way. A missing controller counts as nothing to show.
bool PowersChestChecker::CheckAndShow() {
    const auto chests = ServiceController::TryGet<PowersChestController>();
    return chests && chests->TryForceFtueChest();
}

} // namespace Corvel
