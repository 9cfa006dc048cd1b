#pragma once

#include "engine/math/Vector.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

enum class BonusGameStructurePlacementGrid : std::uint8_t { Square = 0, Hexagonal = 1 };

/// One prize of a structure, where it stands from the structure's centre.
struct BonusGameStructureSlot {
    Vector3 LocalPos{0.f};
    BonusGamePrizeType PrizeType = BonusGamePrizeType::Coins;
};

/// A laid-out group of prizes: a ring of coins about a chest, a diamond of gems.
struct BonusGameStructureEntry {
    std::string Id;
    int SpawnWeight = 1;
    float Radius = 20.f;
    std::vector<BonusGameStructureSlot> BakedSlots;
};

/// The structures that the game ships; the remote pool picks among them by id.
class BonusGameStructuresDataModel {
public:
    BonusGameStructuresDataModel(BonusGameStructurePlacementGrid placementGrid,
                                 std::vector<BonusGameStructureEntry> entries)
        : _placementGrid(placementGrid), _entries(std::move(entries)) {}

    /// The ring, the diamond, the spiral and the cross.
    static BonusGameStructuresDataModel Shipped();

    BonusGameStructurePlacementGrid PlacementGrid() const { return _placementGrid; }
    const std::vector<BonusGameStructureEntry>& Entries() const { return _entries; }
    /// None for an empty or unknown id.
    const BonusGameStructureEntry* TryGet(std::string_view id) const;

private:
    BonusGameStructurePlacementGrid _placementGrid = BonusGameStructurePlacementGrid::Hexagonal;
    std::vector<BonusGameStructureEntry> _entries;
};

} // namespace Corvel
