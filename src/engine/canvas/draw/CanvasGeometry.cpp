/*
 * Joins the meshes of many canvas items into one, rewriting only what differs from the last pass.
 * A pass is `Begin`, an `Append` for each item in order, then `End`. `Append` compares an item's
 * entry with the one kept at the same place and skips the writing when they are equal. An entry
 * includes the item's first vertex and index, so an item whose mesh grows makes those after it be
 * written again too.
 */
#include "engine/canvas/draw/CanvasGeometry.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

/// A float holds 24 bits exactly, so one attribute carries several small values.
constexpr int SlotShift = 3;
constexpr int GreynessShift = 6;
constexpr int ShineShift = 14;
constexpr int ClipSoftnessShift = 12;

float PackClipEdge(const CanvasContext& context) {
    const auto whole = [](float length) {
        return std::clamp(static_cast<int>(std::lround(length)), 0, (1 << ClipSoftnessShift) - 1);
    };
    // Each length has 12 bits, 0 to 4095, the radius in the lower ones: radius 8 and softness 2
    // give 8 + 2 * 4096 = 8200.
    return static_cast<float>(whole(context.clipRadius) | whole(context.clipSoftness) << ClipSoftnessShift);
}

} // namespace

CanvasGeometry::CanvasGeometry() : _mesh(MakeRef<Mesh>("Canvas")) {
    _mesh->SetLayout({{VertexAttribute::Position, VertexFormat::Float3},
                      {VertexAttribute::Normal, VertexFormat::Float3},
                      {VertexAttribute::Color, VertexFormat::Bytes4},
                      {VertexAttribute::Uv0, VertexFormat::Float4},
                      {VertexAttribute::Uv1, VertexFormat::Float4},
                      {VertexAttribute::Uv2, VertexFormat::Float4},
                      {VertexAttribute::Uv3, VertexFormat::Float4}});
}

void CanvasGeometry::Begin() {
    _entryCount = 0;
    _vertexCount = 0;
    _indexCount = 0;
}

unsigned CanvasGeometry::PaintsOf(const CanvasItem& item, const CanvasMesh& mesh) const {
    // `_entryCount` is the place the next item would take, so this answers for an item about to be
    // appended.
    if (_entryCount < _entries.size() && _entries[_entryCount].meshVersion == item.graphic->MeshVersion()) {
        return _entryPaints[_entryCount];
    }
    unsigned paints = 0;
    for (const CanvasVertex& vertex : mesh.Vertices()) {
        paints |= 1u << static_cast<unsigned>(vertex.paint);
    }
    return paints;
}

void CanvasGeometry::Append(const CanvasItem& item, const CanvasMesh& whole, int textureSlot) {
    const CanvasMesh& mesh = whole.BandOfBorder(_band) ? _band : whole;
    const Entry entry{item.graphic->MeshVersion(), item.context, textureSlot, _vertexCount, _indexCount};
    _vertexCount += mesh.VertexCount();
    _indexCount += static_cast<int>(mesh.Indices().size());
    if (_entryCount == _entries.size()) {
        _entries.emplace_back();
        _entryPaints.emplace_back();
    }
    const std::size_t index = _entryCount;
    if (entry != _entries[index]) {
        // Must come before the entry is stored: `PaintsOf` compares mesh versions with the old
        // entry, and would otherwise match the new one and return the old mask.
        _entryPaints[index] = PaintsOf(item, mesh);
        _entries[index] = entry;
        WriteVertices(entry, mesh);
        WriteIndices(entry, mesh);
    }
    ++_entryCount;
}

void CanvasGeometry::End() {
    // What lies beyond may be overwritten before it is wanted again.
    _entries.resize(_entryCount);
    // One index serves both lists, so they keep the same length.
    _entryPaints.resize(_entryCount);
}

void CanvasGeometry::WriteVertices(const Entry& entry, const CanvasMesh& mesh) {
    const CanvasContext& context = entry.context;
    // Paint takes bits 0 to 2, the slot 3 to 5, greyness 6 to 13 and shine 14 to 21. A paint or
    // slot above 7 would run into its neighbour.
    const int sharedFlags = entry.textureSlot << SlotShift | Color32::ToByte(context.greyness) << GreynessShift;
    const float clipEdge = PackClipEdge(context);
    const Vector4 clip{context.clip.Center(), context.clip.Size() * 0.5f};
    const int alpha = Color32::ToByte(context.alpha);

    _packedVertices.clear();
    for (const CanvasVertex& vertex : mesh.Vertices()) {
        const int flags = static_cast<int>(vertex.paint) | sharedFlags | Color32::ToByte(vertex.shine.y) << ShineShift;
        Color32 color = vertex.color;
        // The product is worked out as an int and rounded down: 128 * 128 / 255 gives 64.
        color.a = static_cast<std::uint8_t>(color.a * alpha / 255);
        _packedVertices.push_back({Vector3{context.matrix * Vector4{vertex.position, 1.f}},
                                   {static_cast<float>(flags), clipEdge, vertex.shine.x},
                                   color,
                                   {vertex.uv, vertex.edge},
                                   vertex.extra,
                                   vertex.shape,
                                   clip});
    }
    // Grows the mesh but does not shrink it, so a shorter pass keeps the room for a later one.
    if (_mesh->VertexCount() < _vertexCount) {
        _mesh->SetVertexCount(_vertexCount);
    }
    _mesh->WriteVertices<PackedVertex>(entry.firstVertex, _packedVertices);
}

void CanvasGeometry::WriteIndices(const Entry& entry, const CanvasMesh& mesh) {
    _shiftedIndices.clear();
    for (const std::uint32_t index : mesh.Indices()) {
        // Moves the item's own numbering to its place in the shared mesh: index 2 with a first
        // vertex of 40 becomes 42.
        _shiftedIndices.push_back(index + static_cast<std::uint32_t>(entry.firstVertex));
    }
    if (std::ssize(_mesh->Indices()) < _indexCount) {
        _mesh->SetIndexCount(_indexCount);
    }
    _mesh->WriteIndices(entry.firstIndex, _shiftedIndices);
}

} // namespace Corvel
