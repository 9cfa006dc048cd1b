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

const Handle<SkinModel>& PickOne(const std::vector<Handle<SkinModel>>& items, RandomStream& random) {
    if (items.empty()) {
        throw std::invalid_argument("Items list cannot be null or empty");
    }
    return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
}

} // namespace

bool BotSkinRandomizer::IsColoredCube(const SkinModel& skin) {
    return skin.IsCube() && skin.Id() != SkinController::CubeSkin() && skin.Id() != SkinController::ExcludedCube();
}

void BotSkinRandomizer::GetRandomBotSkin(const std::vector<Handle<SkinModel>>& skinsPool,
                                         const std::vector<std::string>& excludeSkins,
                                         const std::set<std::string>& colorExcludedSkins, Handle<SkinModel>& skin,
                                         std::string& outfitId, RandomStream& random) const {
    outfitId.clear();
    const auto isFree = [&](const SkinModel& candidate) {
        return !IsListed(excludeSkins, candidate.Id()) && !colorExcludedSkins.contains(candidate.Id());
    };
    if (_config.CharacterPowerSkinProbability > 0.f && random.Value() < _config.CharacterPowerSkinProbability) {
        std::vector<Handle<SkinModel>> heroes;
        for (const auto& candidate : skinsPool) {
            if (candidate && candidate->IsCharacterPowerSkin() && isFree(*candidate)) {
                heroes.push_back(candidate);
            }
        }
        if (!heroes.empty()) {
            skin = PickOne(heroes, random);
            const auto& outfits = skin->SkinOutfits();
            if (!outfits.empty() && random.Value() < _config.OutfitProbability) {
                outfitId = outfits[static_cast<std::size_t>(random.Range(0, static_cast<int>(outfits.size())))]->Id;
            }
            return;
        }
    }
    std::vector<Handle<SkinModel>> candidates;
    for (const auto& candidate : skinsPool) {
        if (candidate && !candidate->IsCharacterPowerSkin() && isFree(*candidate) && !IsColoredCube(*candidate)) {
            candidates.push_back(candidate);
        }
    }
    if (!candidates.empty()) {
        std::vector<Handle<SkinModel>> nonCubes;
        std::ranges::copy_if(candidates, std::back_inserter(nonCubes),
                             [](const Handle<SkinModel>& candidate) { return !candidate->IsCube(); });
        skin = PickOne(nonCubes.empty() ? candidates : nonCubes, random);
        return;
    }
    // Fewer skins than bots: colours may repeat first, then skins.
    for (const auto& candidate : skinsPool) {
        if (candidate && !IsListed(excludeSkins, candidate->Id()) && !IsColoredCube(*candidate)) {
            candidates.push_back(candidate);
        }
    }
    if (candidates.empty()) {
        for (const auto& candidate : skinsPool) {
            if (candidate && !IsColoredCube(*candidate)) {
                candidates.push_back(candidate);
            }
        }
    }
    skin = PickOne(candidates, random);
}

} // namespace Corvel
