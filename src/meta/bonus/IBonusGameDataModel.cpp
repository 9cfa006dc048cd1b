/*
 * Answers lookups on the prize list that a derived model has filled, and fetches templates through
 * that model's FindDefinition.
 */
#include "meta/bonus/IBonusGameDataModel.h"

#include "characters/CharactersUtils.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"

#include <algorithm>

namespace Corvel {

Ref<BonusGamePrize> IBonusGameDataModel::GetPrize(BonusGamePrizeType type, std::string_view logPrefix) const {
    // Null comes back only for an empty list; otherwise a missing kind yields the front entry, so
    // callers may receive a prize of another kind than they asked for.
    if (_prizes.empty()) {
        VandorLogger::LogError(std::string(logPrefix) + " No prizes found. Check configuration.");
        return nullptr;
    }
    const auto found = std::ranges::find_if(_prizes, [type](const auto& prize) { return prize->Type() == type; });
    if (found != _prizes.end()) {
        return *found;
    }
    VandorLogger::LogWarning(std::string(logPrefix) + " Prize type '" + Enum::Name(type) +
                             "' not found in prizes. Falling back to index 0.");
    return _prizes.front();
}

bool IBonusGameDataModel::CanSpawnPrize(BonusGamePrizeType type, int spawnedAmount, int matchCount) const {
    const auto found = std::ranges::find_if(_prizes, [type](const auto& prize) { return prize->Type() == type; });
    // Only a listed prize can refuse: a kind that is not in the table answers true whatever the
    // amount.
    return found == _prizes.end() || (*found)->CanSpawn(spawnedAmount, matchCount);
}

std::vector<Ref<BonusGamePrize>> IBonusGameDataModel::FilteredPrizes() const {
    // Asked once, so one answer applies to the whole list. The copies are references to the same
    // prizes, in table order.
    const bool classicChests = CharactersUtils::CanUseClassicChest();
    std::vector<Ref<BonusGamePrize>> prizes;
    std::ranges::copy_if(_prizes, std::back_inserter(prizes), [classicChests](const auto& prize) {
        return prize->HasPrefab() && (classicChests || prize->Type() != BonusGamePrizeType::CP_Classic);
    });
    return prizes;
}

bool IBonusGameDataModel::TryGetPrizePrefab(BonusGamePrizeType type, bool useLowPoly,
                                            BonusGamePrizeTemplate& prefab) const {
    // Emptied first, so a false result leaves no earlier template behind.
    prefab = {};
    const BonusGamePrizeDefinition* definition = FindDefinition(type);
    if (!definition || !definition->HasPrefab()) {
        return false;
    }
    prefab = definition->GetPrefab(useLowPoly);
    // The chosen template is tested itself, since HasPrefab was asked without regard to
    // useLowPoly.
    return static_cast<bool>(prefab);
}

} // namespace Corvel
