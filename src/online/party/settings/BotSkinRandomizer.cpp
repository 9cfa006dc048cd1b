/*
 * Picks one skin for a bot by trying ever looser filters on the pool until one leaves something to
 * draw from. A chance roll may first choose a free character power skin, the only path that can
 * also set an outfit. Otherwise the order is free ordinary skins, then skins whose colour is
 * taken, then skins already worn. All draws come from the caller's random stream.
 */
#include "online/party/settings/BotSkinRandomizer.h"

#include "engine/math/Random.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/SkinOutfitData.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {
namespace {

bool IsListed(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

// Returns a reference into the given list, so callers copy the handle before the list dies. With
// three items the index is 0, 1 or 2.
const Handle<SkinModel>& PickOne(const std::vector<Handle<SkinModel>>& items, RandomStream& random) {
    if (items.empty()) {
        throw std::invalid_argument("Items list cannot be null or empty");
    }
    return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
}

template <class Predicate>
std::vector<Handle<SkinModel>> SkinsWhere(const std::vector<Handle<SkinModel>>& pool, Predicate keep) {
    std::vector<Handle<SkinModel>> kept;
    for (const auto& candidate : pool) {
        // Null handles are dropped here, so the predicates and later picks can dereference freely.
        if (candidate && keep(*candidate)) {
            kept.push_back(candidate);
        }
    }
    return kept;
}

} // namespace

bool BotSkinRandomizer::IsColoredCube(const SkinModel& skin) {
    return skin.IsCube() && skin.Id() != SkinController::CubeSkin() && skin.Id() != SkinController::ExcludedCube();
}

void BotSkinRandomizer::GetRandomBotSkin(const std::vector<Handle<SkinModel>>& skinsPool,
                                         const std::vector<std::string>& excludeSkins,
                                         const std::set<std::string>& colorExcludedSkins, Handle<SkinModel>& skin,
                                         std::string& outfitId, RandomStream& random) const {
    // Cleared first, as only the character power branch assigns it.
    outfitId.clear();
    const auto isFree = [&](const SkinModel& candidate) {
        return !IsListed(excludeSkins, candidate.Id()) && !colorExcludedSkins.contains(candidate.Id());
    };
    // A probability of zero skips the roll, so no random number is used up.
    if (_config.CharacterPowerSkinProbability > 0.f && random.Value() < _config.CharacterPowerSkinProbability) {
        const auto heroes = SkinsWhere(skinsPool, [&](const SkinModel& candidate) {
            return candidate.IsCharacterPowerSkin() && isFree(candidate);
        });
        if (!heroes.empty()) {
            skin = PickOne(heroes, random);
            outfitId = RandomOutfit(*skin, random);
            return;
        }
    }
    const auto plain = SkinsWhere(skinsPool, [&](const SkinModel& candidate) {
        return !candidate.IsCharacterPowerSkin() && isFree(candidate) && !IsColoredCube(candidate);
    });
    if (!plain.empty()) {
        const auto nonCubes = SkinsWhere(plain, [](const SkinModel& candidate) { return !candidate.IsCube(); });
        // Cubes are drawn only when nothing else is left among the free skins.
        skin = PickOne(nonCubes.empty() ? plain : nonCubes, random);
        return;
    }
    // Fewer skins than bots: colours may repeat first, then skins.
    auto repeats = SkinsWhere(skinsPool, [&](const SkinModel& candidate) {
        return !IsListed(excludeSkins, candidate.Id()) && !IsColoredCube(candidate);
    });
    // Every allowed skin is already worn, so the exclusion list is ignored and duplicates begin.
    if (repeats.empty()) {
        repeats = SkinsWhere(skinsPool, [](const SkinModel& candidate) { return !IsColoredCube(candidate); });
    }
    skin = PickOne(repeats, random);
}

std::string BotSkinRandomizer::RandomOutfit(const SkinModel& skin, RandomStream& random) const {
    const auto& outfits = skin.SkinOutfits();
    // With a probability of 0.3, a roll of 0.29 gives an outfit and 0.3 gives none.
    if (outfits.empty() || random.Value() >= _config.OutfitProbability) {
        return {};
    }
    return outfits[static_cast<std::size_t>(random.Range(0, static_cast<int>(outfits.size())))]->Id;
}

} // namespace Corvel
