#include "engine/canvas/draw/CanvasRenderer.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Camera.h"
#include "engine/runtime/UntilShutdown.h"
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
/// The keywords of the shared shader that leave a part out, a bit each.
constexpr std::array<std::string_view, 5> LeftOut{"NO_SPRITES", "NO_TEXTURES", "ONE_TEXTURE", "NO_GLYPHS", "NO_SHAPES"};

constexpr unsigned PaintBit(CanvasPaint paint) {
    return 1u << static_cast<unsigned>(paint);
}

constexpr unsigned SpritePaints = PaintBit(CanvasPaint::Sprite) | PaintBit(CanvasPaint::Silhouette);
constexpr unsigned ShapePaints = PaintBit(CanvasPaint::Box) | PaintBit(CanvasPaint::Arc);
/// A draw of its own costs about as much as one texture read over this share of the screen, in a software renderer.
constexpr float DrawWork = 0.05f;
/// How many draws a canvas may add to spare that work, so that a long list of mixed rows stays a few draws.
constexpr int MaxSparingDraws = 4;

/// The work for a pixel of a draw that holds these paints, in texture reads and their like. Reading one of four
/// textures costs more than reading one, but counting it here would part grids that mix two atlases into a draw for
/// each few cells.
float PixelWork(unsigned paints, int highestSlot) {
    const bool hasSprites = (paints & SpritePaints) != 0;
    const float sprites = hasSprites && highestSlot >= 0 ? 1.f : 0.f;
    const float glyphs = (paints & PaintBit(CanvasPaint::Glyph)) != 0 ? 1.f : 0.f;
    const float shapes = (paints & ShapePaints) != 0 ? 1.f : 0.f;
    return 1.f + sprites + glyphs + shapes;
}

bool IsOutOfSight(const CanvasItem& item, const Rect& view) {
    const Rect extent = item.context.ToCanvas(item.graphic->MeshExtent());
    return item.context.clip.IsEmpty() || !extent.Overlaps(item.context.clip) || !extent.Overlaps(view);
}

/// A graphic of the canvas's own shaders that takes no part in a mask and whose every corner is fully transparent adds
/// nothing to the picture: those shaders blend by the vertex's alpha, and never raise it. A highlight kept at nothing
/// between its pulses would otherwise shade its whole rectangle every frame.
bool ShowsNothing(const CanvasItem& item, const CanvasMesh& mesh) {
    const auto isClear = [](const CanvasVertex& vertex) { return vertex.color.a == 0; };
    return item.maskStep == MaskStep::None && !item.graphic->GetMaterial() &&
           std::ranges::all_of(mesh.Vertices(), isClear);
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
                   .material = batch.key.material == _sharedMaterial.Get() ? VariantFor(batch) : batch.key.material,
                   .instance = {.transform = Owner().WorldMatrix()},
                   .texture = batch.textures[0].Get(),
                   .properties = &_batchProperties[i],
                   .sorting = batch.key.sorting,
                   .queue = RenderQueue::Transparent});
    }
}

void CanvasRenderer::BuildBatches() {
    const Rect view = _canvas->Space() == CanvasSpace::Screen ? _canvas->GetRect() : CanvasContext::Unclipped;
    CollectCanvasItems(*_canvas, CollectedItems::Drawn, _items);
    _batches.clear();
    _subMeshes.clear();
    _sparingDraws = 0;
    _geometry.Begin();
    for (const CanvasItem& item : _items) {
        const CanvasMesh& mesh = item.graphic->CurrentMesh();
        if (!mesh.Indices().empty() && !IsOutOfSight(item, view) && !ShowsNothing(item, mesh)) {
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
    const unsigned paints = _geometry.PaintsOf(item, mesh);
    const Rect& whole = _canvas->GetRect();
    const Rect extent = item.context.ToCanvas(item.graphic->MeshExtent());
    const float share = extent.width * extent.height / std::max(whole.width * whole.height, 1.f);
    int slot = !_batches.empty() && _batches.back().key == key ? FreeSlot(_batches.back(), texture) : -1;
    if (slot >= 0 && _sparingDraws < MaxSparingDraws && !IsWorthJoining(_batches.back(), paints, share, slot)) {
        slot = -1;
        ++_sparingDraws;
    }
    if (slot < 0) {
        _batches.push_back({.key = key});
        _subMeshes.push_back({.firstIndex = _geometry.IndexCount()});
        slot = FreeSlot(_batches.back(), texture);
    }
    Batch& batch = _batches.back();
    if (slot < TextureSlots) {
        batch.textures[static_cast<std::size_t>(slot)] = texture;
    }
    if (slot < TextureSlots && (paints & SpritePaints) != 0) {
        batch.highestSlot = std::max(batch.highestSlot, slot);
    }
    batch.paints |= paints;
    batch.share += share;
    _geometry.Append(item, mesh, slot);
    _subMeshes.back().indexCount = _geometry.IndexCount() - _subMeshes.back().firstIndex;
}

// Only the shared shader leaves parts out, and only a screen canvas is measured against the screen.
bool CanvasRenderer::IsWorthJoining(const Batch& batch, unsigned paints, float share, int slot) const {
    if (batch.key.material != _sharedMaterial.Get() || _canvas->Space() != CanvasSpace::Screen) {
        return true;
    }
    const bool isTextured = slot < TextureSlots && (paints & SpritePaints) != 0;
    const int highest = isTextured ? std::max(batch.highestSlot, slot) : batch.highestSlot;
    const float together = (batch.share + share) * PixelWork(batch.paints | paints, highest);
    const float apart =
        batch.share * PixelWork(batch.paints, batch.highestSlot) + share * PixelWork(paints, isTextured ? 0 : -1);
    return together <= apart + DrawWork;
}

const Material* CanvasRenderer::VariantFor(const Batch& batch) {
    const std::array<bool, LeftOut.size()> leftOut{
        (batch.paints & SpritePaints) == 0, batch.highestSlot < 0, batch.highestSlot == 0,
        (batch.paints & PaintBit(CanvasPaint::Glyph)) == 0, (batch.paints & ShapePaints) == 0};
    std::size_t index = 0;
    for (std::size_t part = 0; part < leftOut.size(); ++part) {
        index |= leftOut[part] ? 1u << part : 0u;
    }
    // The same for every canvas: made once, when first drawn.
    struct Variants {
        std::array<Ref<Material>, 1u << LeftOut.size()> ByLeftOut;
    };
    Ref<Material>& variant = Engine::UntilShutdown<Variants>().ByLeftOut[index];
    if (!variant) {
        variant = _sharedMaterial->Clone();
        for (std::size_t part = 0; part < leftOut.size(); ++part) {
            variant->SetKeyword(LeftOut[part], leftOut[part]);
        }
    }
    return variant.Get();
}

int CanvasRenderer::FreeSlot(const Batch& batch, const Ref<Texture>& texture) const {
    if (!texture) {
        return TextureSlots;
    }
    // Another shader may read its main texture directly.
    const int usable = batch.key.material == _sharedMaterial.Get() ? TextureSlots : 1;
    for (int slot = 0; slot < usable; ++slot) {
        const Ref<Texture>& held = batch.textures[static_cast<std::size_t>(slot)];
        if (!held || held == texture) {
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
