/*
 * Finds a plan's block by id and tells whether two plans would put the same things on the arena.
 * The comparison goes from the config through its four blocks to their combos, and allows floats a
 * small tolerance.
 */
#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

bool Approx(float a, float b) {
    constexpr float Tolerance = 0.0001f;
    return std::abs(a - b) <= Tolerance;
}

bool MatchesCombo(const std::optional<GameplayMechanicsResolvedCombo>& a,
                  const std::optional<GameplayMechanicsResolvedCombo>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return Approx(a->Chance, b->Chance) && a->CountMin == b->CountMin && a->CountMax == b->CountMax &&
           a->Shape == b->Shape && Approx(a->Gap, b->Gap);
}

} // namespace

bool GameplayMechanicsCatalog::IsKnownId(std::string_view id) {
    return std::ranges::find(Ids, id) != Ids.end();
}

// Zero, negative and NaN counts all give 0, while 72 gives 50 and 2.5 stays 2.5.
float GameplayMechanicsResolvedBlock::BoundedCount() const {
    return Count > 0.f ? std::min(Count, MaxCount) : 0.f;
}

bool GameplayMechanicsResolvedBlock::MatchesRuntime(const GameplayMechanicsResolvedBlock& other) const {
    if (Authored != other.Authored || Enabled != other.Enabled) {
        return false;
    }
    // Two blocks that are both off match, whatever their other fields hold.
    if (!Authored && !Enabled) {
        return true;
    }
    // The count shaping is left out: blocks that differ only there still match.
    return FtaType == other.FtaType && FirstTimeAppearance == other.FirstTimeAppearance &&
           SpawnInZones == other.SpawnInZones && DespawnInZone == other.DespawnInZone && Exit == other.Exit &&
           ShowTrail == other.ShowTrail && ShowTarget == other.ShowTarget && Approx(Count, other.Count) &&
           Approx(MinDistance, other.MinDistance) && Approx(EdgeOffset, other.EdgeOffset) &&
           MatchesCombo(Combo, other.Combo);
}

GameplayMechanicsResolvedBlock* GameplayMechanicsResolvedConfig::BlockFor(std::string_view id) {
    using GameplayMechanicsCatalog::Ids;
    // Must keep the order of `Ids`, since the position found there picks the block: "tunnel" is at
    // 2 and so gives Tunnel.
    const std::array blocks{&SpeedBoost, &JumpingRamp, &Tunnel, &Pump};
    const auto found = std::ranges::find(Ids, id);
    return found == Ids.end() ? nullptr : blocks[found - Ids.begin()];
}

bool GameplayMechanicsResolvedConfig::MatchesRuntime(const GameplayMechanicsResolvedConfig& other) const {
    return SpeedBoost.MatchesRuntime(other.SpeedBoost) && JumpingRamp.MatchesRuntime(other.JumpingRamp) &&
           Tunnel.MatchesRuntime(other.Tunnel) && Pump.MatchesRuntime(other.Pump);
}

} // namespace Corvel
