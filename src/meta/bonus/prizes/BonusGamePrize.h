#pragma once

#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "meta/bonus/prizes/MatchRamp.h"

#include <optional>
#include <string>

namespace Corvel {

class Node;
class Spawnable;
struct BonusGameClockPickupJson;
struct BonusGameCurrencyPickupJson;
struct BonusGamePowerupPickupJson;

/// How a prize's scene object is made.
struct BonusGamePrizeTemplate {
    std::string Name;
    Ref<Spawnable> (*Build)(Node& parent) = nullptr;

    explicit operator bool() const { return Build != nullptr; }
};

/// One kind of prize as the game ships it: the id that the remote pickups name it by, and its templates.
class BonusGamePrizeDefinition {
public:
    BonusGamePrizeDefinition(std::string id, BonusGamePrizeType type, BonusGamePrizeTemplate prefab,
                             BonusGamePrizeTemplate lowPolyPrefab = {})
        : _id(std::move(id)), _type(type), _prefab(std::move(prefab)), _lowPolyPrefab(std::move(lowPolyPrefab)) {}
    virtual ~BonusGamePrizeDefinition() = default;

    const std::string& Id() const { return _id; }
    BonusGamePrizeType Type() const { return _type; }
    bool HasPrefab() const { return static_cast<bool>(_prefab); }
    /// The lighter one when it is asked for and there is one.
    const BonusGamePrizeTemplate& GetPrefab(bool useLowPoly) const {
        return useLowPoly && _lowPolyPrefab ? _lowPolyPrefab : _prefab;
    }

protected:
    std::string _id;
    BonusGamePrizeType _type;
    BonusGamePrizeTemplate _prefab;
    BonusGamePrizeTemplate _lowPolyPrefab;
};

/// A power-up's template is loaded by key when the power-ups are prepared, so its own may be empty.
class BonusGamePowerupDefinition : public BonusGamePrizeDefinition {
public:
    BonusGamePowerupDefinition(std::string id, BonusGamePrizeType type, std::string prefabRef,
                               BonusGamePrizeTemplate prefab = {})
        : BonusGamePrizeDefinition(std::move(id), type, std::move(prefab)), _prefabRef(std::move(prefabRef)) {}

    const std::string& PrefabRef() const { return _prefabRef; }

private:
    std::string _prefabRef;
};

/// A prize of one round's table: its weight in the spawn roulette and its cap, both by the number of games played.
class BonusGamePrize : public Object, public BonusGamePrizeDefinition {
public:
    static constexpr float SpawnChanceDefault = 0.f;
    static constexpr int MaxSpawnCountDefault = -1;

    BonusGamePrize(const BonusGamePrizeDefinition& definition, MatchRamp<float> spawnChance,
                   MatchRamp<int> maxSpawnCount)
        : BonusGamePrizeDefinition(definition),
          _spawnChanceRamp(std::move(spawnChance)),
          _maxSpawnCountRamp(std::move(maxSpawnCount)) {}

    virtual float GetSpawnChance(int matchCount) const { return _spawnChanceRamp.Evaluate(matchCount); }
    /// Negative is unlimited.
    virtual int GetMaxSpawnCount(int matchCount) const { return _maxSpawnCountRamp.Evaluate(matchCount); }
    bool CanSpawn(int spawnedAmount, int matchCount) const {
        const int max = GetMaxSpawnCount(matchCount);
        return max < 0 || spawnedAmount < max;
    }

private:
    MatchRamp<float> _spawnChanceRamp;
    MatchRamp<int> _maxSpawnCountRamp;
};

/// Pays an economy tap: coins, gems or a chest, as the tap says.
class BonusGameCurrencyPrize final : public BonusGamePrize {
public:
    BonusGameCurrencyPrize(const BonusGamePrizeDefinition& definition, const BonusGameCurrencyPickupJson& json);
    BonusGameCurrencyPrize(const BonusGamePrizeDefinition& definition, MatchRamp<float> spawnChance,
                           MatchRamp<int> maxSpawnCount, MatchRamp<std::string> tapIds)
        : BonusGamePrize(definition, std::move(spawnChance), std::move(maxSpawnCount)),
          _tapIdsRamp(std::move(tapIds)) {}

    /// May be empty, which pays nothing.
    std::string GetTapId(int matchCount) const { return _tapIdsRamp.Evaluate(matchCount); }

private:
    MatchRamp<std::string> _tapIdsRamp;
};

/// Lengthens the running round.
class BonusGameClockPrize final : public BonusGamePrize {
public:
    BonusGameClockPrize(const BonusGamePrizeDefinition& definition, const BonusGameClockPickupJson& json);
    BonusGameClockPrize(const BonusGamePrizeDefinition& definition, MatchRamp<float> spawnChance,
                        MatchRamp<int> maxSpawnCount, MatchRamp<float> addedTime)
        : BonusGamePrize(definition, std::move(spawnChance), std::move(maxSpawnCount)),
          _addedTimeRamp(std::move(addedTime)) {}

    float GetAddedTime(int matchCount) const { return _addedTimeRamp.Evaluate(matchCount); }

private:
    MatchRamp<float> _addedTimeRamp;
};

/// The magnet or the multiplier. The debug menu may override its values.
class BonusGamePowerupPrize final : public BonusGamePrize {
public:
    BonusGamePowerupPrize(const BonusGamePowerupDefinition& definition, const BonusGamePowerupPickupJson& json);

    std::optional<float> SpawnChanceOverride;
    std::optional<int> MaxSpawnCountOverride;
    std::optional<float> DurationOverride;
    std::optional<float> RadiusOverride;

    float GetSpawnChance(int matchCount) const override {
        return SpawnChanceOverride ? *SpawnChanceOverride : BonusGamePrize::GetSpawnChance(matchCount);
    }
    int GetMaxSpawnCount(int matchCount) const override {
        return MaxSpawnCountOverride ? *MaxSpawnCountOverride : BonusGamePrize::GetMaxSpawnCount(matchCount);
    }
    float GetDuration(int matchCount) const {
        return DurationOverride ? *DurationOverride : _durationRamp.Evaluate(matchCount);
    }
    float GetRadius(int matchCount) const {
        return RadiusOverride ? *RadiusOverride : _radiusRamp.Evaluate(matchCount);
    }
    const std::string& PrefabRef() const { return _prefabRef; }
    /// From then on every template asked for is this one; none gives the prize back its own.
    void SetLoadedPrefab(BonusGamePrizeTemplate prefab) {
        _prefab = std::move(prefab);
        _lowPolyPrefab = {};
    }

private:
    MatchRamp<float> _durationRamp;
    MatchRamp<float> _radiusRamp;
    std::string _prefabRef;
};

} // namespace Corvel
