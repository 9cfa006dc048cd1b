/*
 * Holds the season map's pieces in a table built once and registers a template for each under its
 * asset key. An entry's key comes from its chunk's name, so the table and the registered templates
 * agree without a second list. RegisterAssets has to run before a piece's drawing is asked for by
 * key.
 */
#include "meta/chapters/season/ChaptersChunkDB.h"

#include "engine/assets/Assets.h"
#include "meta/chapters/season/ChaptersMapChunkView.h"
#include "meta/chapters/season/NodeRewardUi.h"

#include <array>

namespace Corvel {

namespace {

// Indexed by the value of ChunkId, so the names must stand in the enum's order.
constexpr std::array ChunkNames{"Chap1_start",   "Chap1_Nod1_V1", "Chap1_Nod2_V1", "Chap1_Nod3_V1",
                                "Chap1_Nod6_V1", "Chap1_Nod6_V2", "Chap1_Nod6_V3", "Chap1_stadium"};

constexpr std::string_view KeyPrefix = "ChaptersMap/";

// Chap1_start, for example, gets the key "ChaptersMap/Chap1_start".
ChaptersChunkEntry Entry(ChunkId id, int height, std::vector<Vector2Int> nodes) {
    return {{id, height, std::move(nodes)}, AssetReference(std::string(KeyPrefix) + std::string(ChunkName(id)))};
}

ChaptersChunkDB MakeShipped() {
    // Nodes lie some 320 units apart and swing from side to side, so that the road winds up the map.
    ChaptersChunkDB db;
    db.Chapter1Entries = {
        Entry(ChunkId::Chap1_start, 760, {{0, 420}}),
        Entry(ChunkId::Chap1_Nod1_V1, 330, {{170, 165}}),
        Entry(ChunkId::Chap1_Nod2_V1, 650, {{-190, 170}, {180, 480}}),
        Entry(ChunkId::Chap1_Nod3_V1, 960, {{210, 160}, {-170, 470}, {150, 800}}),
        Entry(ChunkId::Chap1_Nod6_V1, 1920,
              {{-200, 160}, {190, 470}, {-150, 780}, {220, 1100}, {-190, 1430}, {120, 1760}}),
        Entry(ChunkId::Chap1_Nod6_V2, 1920,
              {{180, 170}, {-220, 480}, {90, 800}, {-160, 1120}, {230, 1440}, {-110, 1760}}),
        Entry(ChunkId::Chap1_Nod6_V3, 1920,
              {{-120, 160}, {230, 460}, {-210, 790}, {160, 1110}, {-60, 1430}, {210, 1750}}),
        Entry(ChunkId::Chap1_stadium, 1150, {{0, 360}}),
    };
    return db;
}

} // namespace

std::string_view ChunkName(ChunkId id) {
    const auto index = static_cast<std::size_t>(id);
    return index < ChunkNames.size() ? ChunkNames[index] : std::string_view("Chunk");
}

const ChaptersChunkDB& ChaptersChunkDB::Shipped() {
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid.
    static const ChaptersChunkDB db = MakeShipped();
    return db;
}

void ChaptersChunkDB::RegisterAssets() {
    Assets::RegisterTemplate(std::string(NodeRewardUi::TemplateKey),
                             [](Node& parent) -> Ref<Object> { return NodeRewardUi::Build(parent); });
    for (const ChaptersChunkEntry& entry : Shipped().Chapter1Entries) {
        // The builder keeps its own copy of the piece's data and passes it on whenever the
        // template is built.
        Assets::RegisterTemplate(entry.PrefabRef.RuntimeKey, [data = entry.Data](Node& parent) -> Ref<Object> {
            return ChaptersMapChunkView::Build(parent, data);
        });
    }
}

} // namespace Corvel
