#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Corvel {

/// Which drawn piece of the season map.
enum class ChunkId : std::uint8_t {
    Chap1_start = 0,
    Chap1_Nod1_V1 = 1,
    Chap1_Nod2_V1 = 2,
    Chap1_Nod3_V1 = 3,
    Chap1_Nod6_V1 = 4,
    Chap1_Nod6_V2 = 5,
    Chap1_Nod6_V3 = 6,
    Chap1_stadium = 7,
};

std::string_view ChunkName(ChunkId id);

/// One piece of the map: its height in canvas units, and the road's nodes on it from its bottom edge, in road order.
struct ChaptersMapChunkData {
    ChunkId ID = ChunkId::Chap1_start;
    int Height = 0;
    std::vector<Vector2Int> Nodes;

    int NodesCount() const { return static_cast<int>(Nodes.size()); }
};

struct ChaptersChunkEntry {
    ChaptersMapChunkData Data;
    /// The piece's drawing.
    AssetReference PrefabRef;
};

/// The pieces from which the season map is put together.
struct ChaptersChunkDB {
    std::vector<ChaptersChunkEntry> Chapter1Entries;

    /// The season's pieces, whose drawings are registered by `RegisterAssets`.
    static const ChaptersChunkDB& Shipped();
    static void RegisterAssets();
};

} // namespace Corvel
