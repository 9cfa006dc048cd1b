#pragma once

#include "meta/bonus/BonusGamePrizeType.h"
#include "meta/bonus/prizes/BonusGamePrize.h"

#include <map>
#include <vector>

namespace Corvel {

enum class BonusGameSpawnMethod : std::uint8_t { Random = 0, TriangularGrid = 1 };

/// The bonus round's prize table and tunables, whichever configuration they come from. `matchCount` is the number of
/// games played.
class IBonusGameDataModel {
public:
    virtual ~IBonusGameDataModel() = default;

    /// The first prize of that kind; the first of all for an unknown kind.
    virtual Ref<BonusGamePrize> GetPrize(BonusGamePrizeType type) const = 0;
    bool CanSpawnPrize(BonusGamePrizeType type, int spawnedAmount, int matchCount) const;
    /// Those with a template, leaving out the classic chest while it has nothing to give.
    std::vector<Ref<BonusGamePrize>> FilteredPrizes() const;
    const std::vector<Ref<BonusGamePrize>>& Prizes() const { return _prizes; }

    float GetBonusGameDuration(int matchCount) const { return _durationRamp.Evaluate(matchCount); }
    float GetPickupsMinDistance(int matchCount) const { return _distanceRamp.Evaluate(matchCount); }
    float GetAdditionalTimeForRV(int matchCount) const { return _additionalTimeRamp.Evaluate(matchCount); }
    /// Negative is no limit.
    int GetRvCountPerBonusGame(int matchCount) const { return _rvCountRamp.Evaluate(matchCount); }
    BonusGameSpawnMethod GetSpawnMethod(int matchCount) const {
        return static_cast<BonusGameSpawnMethod>(_spawnMethodRamp.Evaluate(matchCount));
    }

    bool TryGetPrizePrefab(BonusGamePrizeType type, bool useLowPoly, BonusGamePrizeTemplate& prefab) const;
    /// The chest weights of the built-in configuration at that game, whatever the remote one says.
    virtual void CopyControlChestChances(int matchCount, std::map<BonusGamePrizeType, float>& destination) const = 0;

protected:
    virtual const BonusGamePrizeDefinition* FindDefinition(BonusGamePrizeType type) const = 0;
    Ref<BonusGamePrize> GetPrize(BonusGamePrizeType type, std::string_view logPrefix) const;

    std::vector<Ref<BonusGamePrize>> _prizes;
    MatchRamp<float> _durationRamp;
    MatchRamp<float> _distanceRamp;
    MatchRamp<float> _additionalTimeRamp;
    MatchRamp<int> _rvCountRamp;
    MatchRamp<int> _spawnMethodRamp;
};

} // namespace Corvel
