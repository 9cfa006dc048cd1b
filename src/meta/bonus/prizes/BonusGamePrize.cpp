/*
 * Turns the remote pickup records into prizes by wrapping each list in a ramp with a fallback for
 * an empty list. The ramps take copies, so a record may go away once its prize is built.
 */
#include "meta/bonus/prizes/BonusGamePrize.h"

#include "meta/bonus/prizes/BonusGamePickupJson.h"

namespace Corvel {

// A missing chance list means 0, while a missing cap list means unlimited.
BonusGameCurrencyPrize::BonusGameCurrencyPrize(const BonusGamePrizeDefinition& definition,
                                               const BonusGameCurrencyPickupJson& json)
    : BonusGameCurrencyPrize(definition, {json.SpawnChance, SpawnChanceDefault}, {json.MaxCount, MaxSpawnCountDefault},
                             {json.TapId, std::string{}}) {}

BonusGameClockPrize::BonusGameClockPrize(const BonusGamePrizeDefinition& definition,
                                         const BonusGameClockPickupJson& json)
    : BonusGameClockPrize(definition, {json.SpawnChance, SpawnChanceDefault}, {json.MaxCount, MaxSpawnCountDefault},
                          {json.AddedTime, 0.f}) {}

BonusGamePowerupPrize::BonusGamePowerupPrize(const BonusGamePowerupDefinition& definition,
                                             const BonusGamePowerupPickupJson& json)
    : BonusGamePrize(definition, {json.SpawnChance, SpawnChanceDefault}, {json.MaxCount, MaxSpawnCountDefault}),
      _durationRamp(json.Duration, 0.f),
      _radiusRamp(json.Radius, 0.f),
      _prefabRef(definition.PrefabRef()) {}

} // namespace Corvel
