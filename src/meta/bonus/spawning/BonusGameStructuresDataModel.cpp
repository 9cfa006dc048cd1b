/*
 * Builds four fixed prize layouts and finds them again by id. Each builder fills an entry with
 * slots whose positions are offsets from the structure's centre, so the user of an entry has to
 * turn and move them into the world. Shipped gathers the four entries into one model with a
 * hexagonal placement grid, and TryGet searches that list.
 */
#include "meta/bonus/spawning/BonusGameStructuresDataModel.h"

#include <cmath>
#include <numbers>

namespace Corvel {

namespace {

using enum BonusGamePrizeType;

constexpr float TwoPi = 2.f * std::numbers::pi_v<float>;

// Spreads the slots evenly over a full circle. The turn is a fraction of the gap between two
// slots, not an angle: with 6 slots the gap is 60 degrees, so 0.5 turns the ring by 30. A count of
// 0 adds nothing.
void Ring(std::vector<BonusGameStructureSlot>& slots, float radius, int count, BonusGamePrizeType type,
          float turn = 0.f) {
    for (int i = 0; i < count; ++i) {
        const float angle = TwoPi * (static_cast<float>(i) + turn) / static_cast<float>(count);
        slots.push_back({{radius * std::cos(angle), radius * std::sin(angle), 0.f}, type});
    }
}

BonusGameStructureEntry CoinRing() {
    BonusGameStructureEntry entry{.Id = "CoinRing", .SpawnWeight = 3, .Radius = 10.f};
    Ring(entry.BakedSlots, 8.f, 14, CoinsMedium);
    Ring(entry.BakedSlots, 4.f, 6, Gems, 0.5f);
    entry.BakedSlots.push_back({{0.f, 0.f, 0.f}, CP_Common});
    return entry;
}

BonusGameStructureEntry GemDiamond() {
    BonusGameStructureEntry entry{.Id = "GemDiamond", .SpawnWeight = 2, .Radius = 9.f};
    constexpr float Step = 2.5f;
    for (int row = -3; row <= 3; ++row) {
        // Rows narrow away from the middle: 1, 3, 5, 7, 5, 3, 1, which makes 25 slots.
        const int half = 3 - std::abs(row);
        for (int col = -half; col <= half; ++col) {
            const bool middle = row == 0 && col == 0;
            entry.BakedSlots.push_back(
                {{static_cast<float>(col) * Step, static_cast<float>(row) * Step, 0.f}, middle ? GemsBig : Gems});
        }
    }
    return entry;
}

BonusGameStructureEntry CoinSpiral() {
    BonusGameStructureEntry entry{.Id = "CoinSpiral", .SpawnWeight = 2, .Radius = 11.f};
    constexpr int Turns = 18;
    for (int i = 0; i < Turns; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(Turns);
        const float angle = TwoPi * 1.6f * t;
        // The radius starts at 2.5, which keeps the centre free for the clock, and ends near 9.6,
        // as t stops at 17/18.
        const float radius = 2.5f + 7.5f * t;
        entry.BakedSlots.push_back({{radius * std::cos(angle), radius * std::sin(angle), 0.f}, CoinsSmall});
    }
    entry.BakedSlots.push_back({{0.f, 0.f, 0.f}, Clock});
    return entry;
}

BonusGameStructureEntry ChestCross() {
    BonusGameStructureEntry entry{.Id = "ChestCross", .SpawnWeight = 1, .Radius = 9.f};
    constexpr float Step = 2.5f;
    for (int i = 1; i <= 3; ++i) {
        const float d = static_cast<float>(i) * Step;
        for (const Vector2 arm : {Vector2(d, 0.f), Vector2(-d, 0.f), Vector2(0.f, d), Vector2(0.f, -d)}) {
            entry.BakedSlots.push_back({{arm.x, arm.y, 0.f}, i == 3 ? CoinsBig : Coins});
        }
    }
    entry.BakedSlots.push_back({{0.f, 0.f, 0.f}, CP_Rare});
    return entry;
}

} // namespace

BonusGameStructuresDataModel BonusGameStructuresDataModel::Shipped() {
    return {BonusGameStructurePlacementGrid::Hexagonal, {CoinRing(), GemDiamond(), CoinSpiral(), ChestCross()}};
}

// Returns a pointer into the model's own list, so it is valid only while that list stands. The
// first match wins.
const BonusGameStructureEntry* BonusGameStructuresDataModel::TryGet(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    for (const BonusGameStructureEntry& entry : _entries) {
        if (entry.Id == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Corvel
