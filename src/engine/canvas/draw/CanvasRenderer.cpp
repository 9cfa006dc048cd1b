#include "engine/canvas/draw/CanvasRenderer.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/GlyphTexture.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr std::array<PropertyId, 4> SlotTextures{ShaderProperty::MainTexture, "_Texture1", "_Texture2", "_Texture3"};
constexpr PropertyId GlyphAtlas = "_Glyphs";
constexpr PropertyId AlphaCutoff = "_AlphaCutoff";
constexpr float MaskCutoff = 0.5f;
constexpr int AllChannels = 15;
/// A shape that covers this share of the screen is worth a draw of its own with the cheaper shader.
constexpr float LargeShare = 0.125f;

bool IsOutOfSight(const CanvasItem& item, const Rect& view) {
    const Rect extent = item.context.ToCanvas(item.graphic->MeshExtent());
    return item.context.clip.IsEmpty() || !extent.Overlaps(item.context.clip) || !extent.Overlaps(view);
}

void DescribeStencil(int depth, MaskStep step, PropertyBlock& properties) {
    const bool wipes = step == MaskStep::Wipe;
    const bool isMask = step != MaskStep::None;
    const StencilOperation change = wipes ? StencilOperation::Decrement : StencilOperation::Increment;
    const CompareFunction test = isMask || depth > 0 ? CompareFunction::Equal : CompareFunction::Always;
    properties.SetInt(ShaderProperty::StencilRef, wipes ? depth + 1 : depth);
    properties.SetInt(ShaderProperty::StencilComp, static_cast<int>(test));
    properties.SetInt(ShaderProperty::StencilPass, static_cast<int>(isMask ? change : StencilOperation::Keep));
    properties.SetInt(ShaderProperty::ColorMask, wipes || step == MaskStep::MarkUnseen ? 0 : AllChannels);
    properties.SetFloat(AlphaCutoff, isMask ? MaskCutoff : 0.f);
}

} // namespace

CanvasRenderer::CanvasRenderer(Canvas& canvas) : _canvas(canvas) {}

Bounds CanvasRenderer::WorldBounds() const {
    return {Owner().Position(), Owner().Position()};
}

bool CanvasRenderer::IsSeenBy(const Camera& camera) const {
    if (!_canvas || !_canvas->IsEnabled() || !_canvas->IsRoot()) {
        return false;
    }
    // Graphics may reach far beyond a world canvas's rectangle, so only its layer can rule it out.
    return _canvas->Space() == CanvasSpace::World ? camera.SeesLayer(Owner().Layer())
                                                  : _canvas->GetCamera().Get() == &camera;
}

void CanvasRenderer::Submit(DrawList& draws, const Camera& /*camera*/) {
    BuildBatches();
    _batchProperties.resize(_batches.size());
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        Describe(batch, _batchProperties[i]);
        draws.Add({.mesh = &_geometry.GetMesh(),
                   .subMesh = static_cast<int>(i),
                   .material = batch.key.material,
                   .instance = {.transform = Owner().WorldMatrix()},
                   .texture = batch.textures[0].Get(),
                   .properties = &_batchProperties[i],
                   .sorting = batch.key.sorting,
                   .queue = RenderQueue::Transparent});
    }
}

void CanvasRenderer::BuildBatches() {
    const Rect view = _canvas->Space() == CanvasSpace::Screen ? _canvas->GetRect() : CanvasContext::Unclipped;
    CollectCanvasItems(*_canvas, FadedItems::Skip, _items);
    _batches.clear();
    _subMeshes.clear();
    _geometry.Begin();
    for (const CanvasItem& item : _items) {
        const CanvasMesh& mesh = item.graphic->CurrentMesh();
        if (!mesh.Indices().empty() && !IsOutOfSight(item, view)) {
            Add(item, mesh);
        }
    }
    _geometry.End();
    _geometry.GetMesh().SetSubMeshes(_subMeshes);
}

const Material* CanvasRenderer::MaterialFor(const CanvasItem& item, const CanvasMesh& mesh) const {
    if (const Ref<Material>& own = item.graphic->GetMaterial()) {
        return own.Get();
    }
    const Rect extent = item.context.ToCanvas(item.graphic->MeshExtent());
    const Rect& whole = _canvas->GetRect();
    const auto isGlyph = [](const CanvasVertex& vertex) { return vertex.paint == CanvasPaint::Glyph; };
    const bool isLargeShape = extent.width * extent.height > whole.width * whole.height * LargeShare &&
                              !item.graphic->MainTexture() && std::ranges::none_of(mesh.Vertices(), isGlyph);
    return (isLargeShape && _canvas->Space() == CanvasSpace::Screen ? _shapesMaterial : _sharedMaterial).Get();
}

void CanvasRenderer::Add(const CanvasItem& item, const CanvasMesh& mesh) {
    const BatchKey key{MaterialFor(item, mesh), item.context.sorting, item.context.maskDepth, item.maskStep};
    const Ref<Texture> texture = item.graphic->MainTexture();
    int slot = !_batches.empty() && _batches.back().key == key ? ClaimSlot(texture) : -1;
    if (slot < 0) {
        _batches.push_back({.key = key});
        _subMeshes.push_back({.firstIndex = _geometry.IndexCount()});
        slot = ClaimSlot(texture);
    }
    _geometry.Append(item, mesh, slot);
    _subMeshes.back().indexCount = _geometry.IndexCount() - _subMeshes.back().firstIndex;
}

int CanvasRenderer::ClaimSlot(const Ref<Texture>& texture) {
    if (!texture) {
        return TextureSlots;
    }
    Batch& batch = _batches.back();
    // Another shader may read its main texture directly.
    const int usable = batch.key.material == _sharedMaterial.Get() ? TextureSlots : 1;
    for (int slot = 0; slot < usable; ++slot) {
        Ref<Texture>& held = batch.textures[static_cast<std::size_t>(slot)];
        if (!held || held == texture) {
            held = texture;
            return slot;
        }
    }
    return -1;
}

void CanvasRenderer::Describe(const Batch& batch, PropertyBlock& properties) const {
    for (std::size_t slot = 1; slot < SlotTextures.size(); ++slot) {
        properties.SetTexture(SlotTextures[slot], batch.textures[slot] ? batch.textures[slot] : Texture::White());
    }
    properties.SetTexture(GlyphAtlas, GlyphTexture());
    // On a screen canvas the sorting alone decides, so that a popup covers a model that stands out of the plane.
    const bool isInWorld = _canvas->Space() == CanvasSpace::World;
    properties.SetInt(ShaderProperty::ZTest,
                      static_cast<int>(isInWorld ? CompareFunction::LessEqual : CompareFunction::Always));
    DescribeStencil(batch.key.maskDepth, batch.key.maskStep, properties);
}

} // namespace Corvel
