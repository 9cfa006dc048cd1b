#pragma once

#include "characters/model/ICharacterModel.h"

namespace Corvel {

struct PowerViewConfigBase;

/// The rank that a character's level gives one of its powers.
class CharacterPowerModel final : public Object, public ICharacterPowerModel {
public:
    CharacterPowerModel(PowerType type, const std::string& characterId, float characterLevel);

    PowerType Type() const override { return _type; }
    int Rank() const override { return _rank; }
    int RanksCount() const { return _ranksCount; }
    bool Maxed() const override { return _rank >= _ranksCount - 1; }
    bool IsUnlocked() const { return _rank > 0; }
    const PowerViewConfigBase* ViewConfig() const;
    void UpdateRank(const std::string& characterId, float characterLevel) override;
    /// The value that upgrades improve, with its unit; that in its own font size when `parameterUiSize` is above 0.
    std::string GetUpgradeStatValueFormatted(int rank, int parameterUiSize = 0) const;

private:
    PowerType _type;
    int _rank;
    int _ranksCount;
};

} // namespace Corvel
