#pragma once

#include "engine/scene/Component.h"
#include "meta/chapters/season/ChaptersChunkDB.h"

namespace Corvel {

/// The drawing of one piece of the season map: a strip of island that winds through the piece's nodes, with the sand
/// track between them and the things that grow beside it. The start piece has the beach the road leaves from, the
/// stadium piece the stadium it leads to.
class ChaptersMapChunkView final : public Component {
public:
    static Ref<ChaptersMapChunkView> Build(Node& parent, const ChaptersMapChunkData& data);
};

} // namespace Corvel
