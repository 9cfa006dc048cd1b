/*
 * Collects draws together with what decides their order, then sorts pointers to them.
 * `BeginRenderer` sets the place that the following `Add` calls inherit, so it comes before them.
 * The span from `Sort` points into the list's own storage and holds until the list is next changed
 * or sorted.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <tuple>

namespace Corvel {

bool Draw::HasTriangles() const {
    return material != nullptr && mesh != nullptr && mesh->VertexCount() > 0 && subMesh < mesh->SubMeshCount() &&
           mesh->GetSubMesh(subMesh).indexCount > 0;
}

void DrawList::Add(const Draw& draw) {
    // Counted even for a draw that is dropped: with the second of three empty, the others keep
    // slots 0 and 2.
    const int slot = _slot++;
    if (!draw.HasTriangles()) {
        return;
    }
    Place own = _renderer;
    own.key = draw.sorting.value_or(own.key);
    const int queue = draw.queue.value_or(draw.material->Queue());
    // Inside a group the draw's own key orders it only among the group's members; outside, `outer`
    // equals `own`.
    _entries.push_back({draw, queue, own, _group.value_or(own), _group.has_value(), slot});
}

void DrawList::Clear() {
    _entries.clear();
    BeginRenderer({}, std::nullopt);
}

void DrawList::BeginRenderer(const Place& renderer, const std::optional<Place>& group) {
    _renderer = renderer;
    _group = group;
    _slot = 0;
}

bool DrawList::DrawsBefore(const Entry* a, const Entry* b) {
    const bool transparent = a->queue > RenderQueue::LastOpaque;
    if (transparent != (b->queue > RenderQueue::LastOpaque)) {
        return !transparent;
    }
    // Like things lie together, so that the device can join them.
    const auto opaqueRank = [](const Entry* entry) {
        // The slot comes before material and mesh, so the first draws of several renderers can lie
        // side by side.
        return std::tuple(entry->outer.key, entry->queue, entry->own.key, entry->slot,
                          entry->draw.material->InstanceId(), entry->draw.mesh->InstanceId(), entry->own.id);
    };
    // A group stays in one piece, whatever the queues inside it.
    const auto transparentRank = [](const Entry* entry) {
        // Distances are negated to put far things first: 5 and 2 become -5 and -2. The outer id
        // keeps two groups at equal distance from mixing.
        return std::tuple(entry->outer.key, entry->grouped ? RenderQueue::Transparent : entry->queue,
                          -entry->outer.distance, entry->outer.id, entry->own.key, entry->queue, -entry->own.distance,
                          entry->own.id, entry->slot);
    };
    return transparent ? transparentRank(a) < transparentRank(b) : opaqueRank(a) < opaqueRank(b);
}

std::span<const Draw* const> DrawList::Sort() {
    _order.clear();
    for (const Entry& entry : _entries) {
        // Pointers are taken only now, since adding entries may move them.
        _order.push_back(&entry);
    }
    std::ranges::sort(_order, DrawsBefore);
    _sorted.clear();
    for (const Entry* entry : _order) {
        _sorted.push_back(&entry->draw);
    }
    return _sorted;
}

} // namespace Corvel
