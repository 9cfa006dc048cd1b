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
    const Handle<SkinModel> skin = character->Skin();
    return {std::move(character), skin};
}

/// Empty while matchmaking by colour is off.
SkinList ClashingSkins(const ZoneManager& match, const SkinController& skins) {
    return SimilarZoneColorsMatchmaking::IsActive()
               ? SimilarZoneColorsMatchmaking::BuildColorExcludedSkinSet(match, skins, SimilarHueDegrees)
               : SkinList{};
}

Ref<ICharacterModel> PickBotCharacter(CharactersManager& characters, const SkinList& clashing) {
    const auto debugger = ServiceController::TryGet<BotsDebugger>();
    if (Ref<ICharacterModel> forced = debugger ? debugger->ForcedCharacter() : nullptr) {
        return forced;
    }
    const Ref<ICharacterModel> distinct = characters.GetRandomBotCharacter(clashing);
    return distinct ? distinct : Ref<ICharacterModel>(characters.GetRandomBotCharacter());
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
        if (std::ranges::count(ids, skin->Id()) == 0) {
            ids.push_back(skin->Id());
        }
    }
    if (SimilarZoneColorsMatchmaking::IsActive()) {
        ids = SimilarZoneColorsMatchmaking::BuildExcludedSkinIds(match, skins, SimilarHueDegrees, std::move(ids));
    }
    return skins.GetRandomBotSkin(ids);
}

} // namespace

Pick ForLocalPlayer() {
    const auto characters = ServiceController::Get<CharactersManager>();
    if (Ref<ICharacterModel> selected = characters->CanShowPowers() ? characters->GetSelectedCharacter() : nullptr) {
        return Playing(std::move(selected));
    }
    return {nullptr, ServiceController::Get<SkinController>()->GetCurrentSkin()};
}

Pick ForBot(const ZoneManager& match, const SpawnPlayerModel& request) {
    CharactersManager& characters = *ServiceController::Get<CharactersManager>();
    const SkinController& skins = *ServiceController::Get<SkinController>();
    const SkinList clashing = ClashingSkins(match, skins);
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
    if (characters.CanShowPowers()) {
        return {nullptr, PickUnwornSkin(match, skins)};
    }
    const Handle<SkinModel> distinct = characters.GetRandomBotClassicSkin(clashing);
    return {nullptr, distinct ? distinct : characters.GetRandomBotClassicSkin()};
}

Handle<SkinModel> GetDeterministicBotSkin(int seed) {
    const SkinController& skins = *ServiceController::Get<SkinController>();
    const SkinList usable = skins.Where(&SkinModel::IsUsableByOpponents);
    if (usable.empty()) {
        return skins.GetCurrentSkin();
    }
    return usable[RandomStream(static_cast<uint64_t>(seed)).Range(0, static_cast<int>(usable.size()))];
}

} // namespace Corvel::SkinPicker
