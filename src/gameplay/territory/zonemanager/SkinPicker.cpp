/*
 * Chooses a character or a plain skin for the local player and for bots. For a bot it gathers the
 * skins whose colours clash with the match, then goes down a fixed order of sources until one
 * applies. Random picks start with the strictest exclusions and loosen them when nothing is left.
 * Skins already worn come from the match's player list, and the one reserved for a bot still being
 * made comes through the `ZoneManager`.
 */
#include "gameplay/territory/zonemanager/SkinPicker.h"

#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "core/services/ServiceController.h"
#include "engine/math/Random.h"
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"
#include "gameplay/bots/debug/BotsDebugger.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "skins/SkinController.h"

namespace Corvel::SkinPicker {

namespace {

Pick Playing(Ref<ICharacterModel> character) {
    // Read before the move: the braces are evaluated left to right, so `character` would already
    // be moved from when its skin was asked for.
    const Handle<SkinModel> skin = character->Skin();
    return {std::move(character), skin};
}

/// The skins that a new bot had better not wear, most avoided first: those like anybody's in the match, then those
/// like the local player's alone, whom a crowded match, out of distinct colours, must still not copy. Empty while
/// matchmaking by colour is off.
struct Clashes {
    SkinList WithAnybody;
    SkinList WithTheLocalPlayer;
};

// With colour matching off both lists are empty, so the first try of the pickers below excludes
// nothing.
Clashes ClashingSkins(const ZoneManager& match, const SkinController& skins) {
    if (!SimilarZoneColorsMatchmaking::IsActive()) {
        return {};
    }
    return {SimilarZoneColorsMatchmaking::BuildColorExcludedSkinSet(match, skins, SimilarHueDegrees),
            SimilarZoneColorsMatchmaking::BuildLocalPlayerExcludedSkinSet(match, skins, SimilarHueDegrees)};
}

// Returns null only when even the unrestricted draw at the end finds no character; `ForBot` then
// goes on to plain skins.
Ref<ICharacterModel> PickBotCharacter(CharactersManager& characters, const Clashes& clashing) {
    const auto debugger = ServiceController::TryGet<BotsDebugger>();
    // A character forced by the debugger skips the colour exclusions altogether.
    if (Ref<ICharacterModel> forced = debugger ? debugger->ForcedCharacter() : nullptr) {
        return forced;
    }
    // Two tries, from strict to loose. If each character clashes with somebody, the first gives
    // null; the second may then repeat a rival bot's colour, but still avoids the local player's.
    // Swapping them would accept clashes with bots while distinct colours remain.
    for (const SkinList* avoided : {&clashing.WithAnybody, &clashing.WithTheLocalPlayer}) {
        if (const Ref<ICharacterModel> distinct = characters.GetRandomBotCharacter(*avoided)) {
            return distinct;
        }
    }
    return characters.GetRandomBotCharacter();
}

// Loosens its exclusions in the same steps as `PickBotCharacter`, but has no debugger override,
// since `ForBot` has looked at the forced skin by then.
Handle<SkinModel> PickBotClassicSkin(CharactersManager& characters, const Clashes& clashing) {
    for (const SkinList* avoided : {&clashing.WithAnybody, &clashing.WithTheLocalPlayer}) {
        if (const Handle<SkinModel> distinct = characters.GetRandomBotClassicSkin(*avoided)) {
            return distinct;
        }
    }
    return characters.GetRandomBotClassicSkin();
}

/// The skins worn in the match and the one reserved for a bot on its way in, widened by the colours like theirs.
Handle<SkinModel> PickUnwornSkin(const ZoneManager& match, const SkinController& skins) {
    std::vector<std::string> ids;
    for (const Handle<Player>& player : match.Players()) {
        if (player && player->GetSkinModel()) {
            ids.push_back(player->GetSkinModel()->Id());
        }
    }
    SkinList reserved;
    match.AddConcurrentlyReservedBotSkinsTo(reserved);
    for (const Handle<SkinModel>& skin : reserved) {
        // Keeps a reserved skin that is already worn from being listed twice. The loop over the
        // players makes no such check, so two players in the same skin leave its id there twice.
        if (std::ranges::count(ids, skin->Id()) == 0) {
            ids.push_back(skin->Id());
        }
    }
    if (SimilarZoneColorsMatchmaking::IsActive()) {
        ids = SimilarZoneColorsMatchmaking::BuildExcludedSkinIds(match, skins, SimilarHueDegrees, std::move(ids));
    }
    // A single draw with no looser retry, unlike the other two pickers, so an empty result goes
    // back to the caller as it is.
    return skins.GetRandomBotSkin(ids);
}

} // namespace

Pick ForLocalPlayer() {
    const auto characters = ServiceController::Get<CharactersManager>();
    // With powers hidden, or shown but no character selected, the player gets the current skin and
    // an empty `Character`.
    if (Ref<ICharacterModel> selected = characters->CanShowPowers() ? characters->GetSelectedCharacter() : nullptr) {
        return Playing(std::move(selected));
    }
    return {nullptr, ServiceController::Get<SkinController>()->GetCurrentSkin()};
}

// The first source that applies wins: a character, the skin named in the request, the debugger's
// forced skin, then a random one.
Pick ForBot(const ZoneManager& match, const SpawnPlayerModel& request) {
    CharactersManager& characters = *ServiceController::Get<CharactersManager>();
    const SkinController& skins = *ServiceController::Get<SkinController>();
    const Clashes clashing = ClashingSkins(match, skins);
    // While powers are shown, a character found here outranks `request.Skin`, which is then never
    // looked at.
    if (Ref<ICharacterModel> character =
            characters.CanShowPowers() ? PickBotCharacter(characters, clashing) : nullptr) {
        return Playing(std::move(character));
    }

    if (request.Skin) {
        return {nullptr, request.Skin};
    }
    if (const auto debugger = ServiceController::TryGet<BotsDebugger>(); debugger && debugger->ForcedSkin()) {
        return {nullptr, debugger->ForcedSkin()};
    }
    // Reached with powers shown only when no character was to be had. The classic skins below are
    // for the time before powers are shown.
    if (characters.CanShowPowers()) {
        return {nullptr, PickUnwornSkin(match, skins)};
    }
    return {nullptr, PickBotClassicSkin(characters, clashing)};
}

// A seed maps to the same skin only while the usable skins stay the same and in the same order. A
// negative seed is fine: the cast wraps it, so -1 becomes the largest 64-bit value.
Handle<SkinModel> GetDeterministicBotSkin(int seed) {
    const SkinController& skins = *ServiceController::Get<SkinController>();
    const SkinList usable = skins.Where(&SkinModel::IsUsableByOpponents);
    // An empty list has no element to index, so the current skin stands in.
    if (usable.empty()) {
        return skins.GetCurrentSkin();
    }
    return usable[RandomStream(static_cast<uint64_t>(seed)).Range(0, static_cast<int>(usable.size()))];
}

} // namespace Corvel::SkinPicker
