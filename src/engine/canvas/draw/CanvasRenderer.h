#pragma once

#include "engine/canvas/draw/CanvasGeometry.h"
#include "engine/render/Renderer.h"

#include <array>

namespace Corvel {

/// Draws a root canvas, which adds it. Shapes, glyphs and the sprites of up to four textures share one draw; a new
/// draw starts at another material, sorting key or stencil mask, and at a shape that covers much of the canvas. On a
/// screen canvas it also starts where a graphic of another kind would make each pixel of the draw cost more than a
/// draw of its own: the shader of a draw leaves out the kinds that it does not hold.
class CanvasRenderer final : public Renderer {
public:
    explicit CanvasRenderer(Canvas& canvas);

    Bounds WorldBounds() const override;
    bool IsSeenBy(const Camera& camera) const override;
    void Submit(DrawList& draws, const Camera& camera) override;

private:
    static constexpr int TextureSlots = 4;

    /// What the graphics of one draw must have in common.
    struct BatchKey {
        const Material* material = nullptr;
        SortingKey sorting;
        int maskDepth = 0;
        MaskStep maskStep = MaskStep::None;

        bool operator==(const BatchKey&) const = default;
    };
    struct Batch {
        BatchKey key;
        std::array<Ref<Texture>, TextureSlots> textures;
        /// What its vertices hold: a bit for each `CanvasPaint`.
        unsigned paints = 0;
        /// The share of the canvas that its graphics' rectangles cover, overlaps counted again.
        float share = 0.f;
        /// The highest slot that a sprite reads; -1 when none reads a texture.
        int highestSlot = -1;
    };

    void BuildBatches();
    const Material* MaterialFor(const CanvasItem& item, const CanvasMesh& mesh) const;
    /// The shared shader without the parts that the batch does not use, which a software renderer would run for
    /// every pixel all the same.
    const Material* VariantFor(const Batch& batch);
    void Add(const CanvasItem& item, const CanvasMesh& mesh);
    /// The texture's slot in the batch, or a free one; -1 when there is none.
    int FreeSlot(const Batch& batch, const Ref<Texture>& texture) const;
    /// Whether a graphic with these paints, over that share of the canvas and reading that slot, costs less drawn with
    /// the batch than in a draw of its own.
    bool IsWorthJoining(const Batch& batch, unsigned paints, float share, int slot) const;
    void Describe(const Batch& batch, PropertyBlock& properties) const;

    Handle<Canvas> _canvas;
    Ref<Material> _sharedMaterial = Material::Shared("canvas");
    Ref<Material> _shapesMaterial = Material::Shared("canvas_shapes");
    int _sparingDraws = 0;
    CanvasGeometry _geometry;
    std::vector<CanvasItem> _items;
    std::vector<Batch> _batches;
    std::vector<SubMesh> _subMeshes;
    std::vector<PropertyBlock> _batchProperties;
};

} // namespace Corvel
