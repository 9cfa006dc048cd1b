/*
 * Chooses a look for one bot so that it matches nobody on the field. A `BotField` is gathered from
 * the running match, and the picker turns its skins and the extra exclusions into a list of taken
 * ids. A pick then tosses between a classic skin and a character with powers, the latter held to
 * limits for owned and unowned characters. Picks are not recorded, so two from one instance may
 * give the same skin.
 */
#include "characters/BotCharacterPicker.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "skins/SkinController.h"
#include "utils/collections/RandomPick.h"

#include <algorithm>
#include <set>

namespace Corvel {

namespace {

SkinList ClassicSkins() {
    const Handle<SkinController> catalogue = ServiceController::Get<SkinController>();
    SkinList skins = catalogue->GetAllShopSkins();
    if (const Handle<ChaptersController> chapters = ServiceController::TryGet<ChaptersController>()) {
        if (chapters->GetProgressionMode() == ProgressionMode::Chapter) {
            chapters->AppendReachedSkins(skins);
        } else if (ChaptersController::Enabled()) {
            chapters->AppendAllSkins(skins);
        }
    }
    // All cubes go first, so that only those usable by opponents come back below.
    std::erase_if(skins, [](const auto& skin) { return skin->IsCharacterPowerSkin() || skin->IsCube(); });
    const SkinList cubes =
        catalogue->Where([](const auto& skin) { return skin.IsCube() && skin.IsUsableByOpponents(); });
    skins.insert(skins.end(), cubes.begin(), cubes.end());
    return skins;
}

} // namespace

BotField BotField::OfTeamBattle(CharactersManager& characters) {
    const Handle<TeamBattleZoneManager> teams = ServiceController::TryGet<TeamBattleZoneManager>();
    if (!teams) {
        VandorLogger::LogError("No ZoneManager or TeamBattleZoneManager registered");
        return {};
    }
    BotField field{.BotCount = teams->TotalPlayersCount() - 1};
    for (const auto* list : {&teams->Players(), &teams->Enemies()}) {
        for (const Handle<TeamBattlePlayer>& player : *list) {
            if (player) {
                field.Skins.push_back(player->GetSkinModel());
            }
        }
    }
    teams->AddConcurrentlyReservedBotSkinsTo(field.Skins);
    // Doubles and nulls may stand in this list: the constructor drops the nulls, and later checks
    // ask only whether an id is present.
    if (const Handle<CharacterModel> selected = characters.TryGetSelectedCharacter()) {
        field.Skins.push_back(selected->Skin());
    }
    return field;
}

BotField BotField::OfCurrentMatch(CharactersManager& characters) {
    const Handle<ZoneManager> zones = ServiceController::TryGet<ZoneManager>();
    if (!zones) {
        return OfTeamBattle(characters);
    }
    BotField field{.BotCount = zones->MaxBotsCount()};
    for (const Handle<Player>& player : zones->Players()) {
        if (player) {
            field.Skins.push_back(player->GetSkinModel());
        }
    }
    zones->AddConcurrentlyReservedBotSkinsTo(field.Skins);
    if (const Handle<CharacterModel> selected = characters.TryGetSelectedCharacter()) {
        field.Skins.push_back(selected->Skin());
    }
    return field;
}

BotCharacterPicker::BotCharacterPicker(CharactersManager& characters, BotField field,
                                       CharactersManager::SkinSet additionalExcluded)
    : _characters(characters), _field(std::move(field)), _additionalExcluded(additionalExcluded) {
    // `PickWithPowers` reads these skins without a null check, so nulls must go here.
    // `_additionalExcluded` keeps its own, hence the test in the loop.
    std::erase(_field.Skins, nullptr);
    _taken.reserve(_field.Skins.size() + _additionalExcluded.size());
    for (const CharactersManager::SkinSet skins : {CharactersManager::SkinSet(_field.Skins), _additionalExcluded}) {
        for (const Handle<SkinModel>& skin : skins) {
            if (skin) {
                // Holds views of the ids and not copies, so the skin models have to outlive the
                // picker.
                _taken.push_back(skin->Id());
            }
        }
    }
}

// A random point on the summed weights picks the level. With `maxLevel` 3 the total is 1.833; a
// draw of 0.7 gives 1.283, which falls to 0.283 after level 1 and below zero after level 2, so 2
// is returned. The last level needs no test and also takes what float rounding leaves over. A
// `maxLevel` of 1 or less is returned as it is.
int BotCharacterPicker::BiasedRandomLevel(int maxLevel) {
    float total = 0.f;
    for (int level = 1; level <= maxLevel; ++level) {
        total += 1.f / level;
    }
    float left = Random::Value() * total;
    for (int level = 1; level < maxLevel; ++level) {
        left -= 1.f / level;
        if (left <= 0.f) {
            return level;
        }
    }
    return maxLevel;
}

Ref<DummyCharacterModel> BotCharacterPicker::PickCharacter() const {
    // Whichever kind comes second is the fallback, so null is returned only when neither has
    // anything to give.
    const bool powersFirst = Random::Value() > 0.5f;
    if (Ref<DummyCharacterModel> first = powersFirst ? PickWithPowers() : PickSkinOnly()) {
        return first;
    }
    return powersFirst ? PickSkinOnly() : PickWithPowers();
}

Handle<SkinModel> BotCharacterPicker::PickClassicSkin(std::string_view whenNone) const {
    SkinList skins = ClassicSkins();
    std::erase_if(skins, [this](const auto& skin) { return IsTaken(skin->Id()); });
    // Extra exclusions can empty the pool by themselves, so only without them is it reported.
    if (skins.empty() && _additionalExcluded.empty()) {
        VandorLogger::LogError(whenNone);
    }
    return Random::PickOrDefault(skins);
}

Ref<DummyCharacterModel> BotCharacterPicker::PickSkinOnly() const {
    const Handle<SkinModel> skin = PickClassicSkin("No legacy character available! Falling back to default character.");
    return skin ? MakeRef<DummyCharacterModel>(skin) : nullptr;
}

Ref<DummyCharacterModel> BotCharacterPicker::PickWithPowers() const {
    const Handle<CharacterModel> selected = _characters.TryGetSelectedCharacter();
    // Ids in a set, so a skin listed twice counts once. The player's selected skin is left out and
    // uses up no bot's share.
    std::set<std::string> inUse;
    for (const Handle<SkinModel>& skin : _field.Skins) {
        if (skin->IsCharacterPowerSkin() && !(selected && selected->Skin() == skin)) {
            inUse.insert(skin->Id());
        }
    }
    const CharactersConfiguration& rules = _characters.GetCharactersConfiguration();
    const int mostNotOwned = rules.BotsMaxNonOwnedSkinsDistributionCount;
    if (std::ssize(inUse) >= mostNotOwned + MaxOwnedSkinBots()) {
        return nullptr;
    }
    const int ownedInUse = std::ranges::count_if(inUse, [this](const std::string& id) { return Owns(id); });
    // Unowned characters come first, until their limit is reached. With limits of 2 unowned and 4
    // owned, and three in use of which one is owned, 3 - 1 = 2 is not below 2, so an owned one is
    // tried, as 1 is below 4.
    const CharacterConfig* config = std::ssize(inUse) - ownedInUse < mostNotOwned ? PickConfig(false) : nullptr;
    if (!config && ownedInUse < MaxOwnedSkinBots()) {
        config = PickConfig(true);
    }
    const CharacterRarityConfig* rarity = config ? rules.GetRarityConfig(config->Rarity) : nullptr;
    return rarity ? MakeRef<DummyCharacterModel>(*config, BiasedRandomLevel(rarity->MaxLevel)) : nullptr;
}

const CharacterConfig* BotCharacterPicker::PickConfig(bool isOwned) const {
    std::vector<const CharacterConfig*> pool;
    // The first character is the player's own first one.
    for (const CharacterConfig& config :
         _characters.GetCharactersConfiguration().CharacterConfigs | std::views::drop(1)) {
        if (!IsTaken(config.FirstViewId()) && Owns(config.FirstViewId()) == isOwned) {
            pool.push_back(&config);
        }
    }
    return Random::PickOrDefault(pool);
}

bool BotCharacterPicker::IsTaken(const std::string& skinId) const {
    return std::ranges::find(_taken, std::string_view(skinId)) != _taken.end();
}

bool BotCharacterPicker::Owns(const std::string& viewId) const {
    // The list is built once, but `IsUnlocked` is asked afresh, so a later unlock still counts.
    if (!_firstViews) {
        _firstViews.emplace();
        for (Handle<CharacterModel>& character : _characters.GetAllCharacters()) {
            _firstViews->emplace_back(character->Config().FirstViewId(), std::move(character));
        }
    }
    return std::ranges::any_of(
        *_firstViews, [&viewId](const auto& each) { return each.first == viewId && each.second->IsUnlocked(); });
}

// The unowned limit is taken off first. With 10 bots, a limit of 2 and a legacy share of 0.5, this
// gives 0.5 * 8 = 4. With no more bots than the limit, and a share of at most 1, it is zero or
// negative and no owned character is picked.
int BotCharacterPicker::MaxOwnedSkinBots() const {
    const CharactersConfiguration& rules = _characters.GetCharactersConfiguration();
    return Math::RoundToInt((1.f - rules.BotsLegacySkinDistributionPercent) *
                            static_cast<float>(_field.BotCount - rules.BotsMaxNonOwnedSkinsDistributionCount));
}

} // namespace Corvel
