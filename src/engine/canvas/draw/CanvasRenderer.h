#pragma once

#include "engine/canvas/draw/CanvasGeometry.h"
#include "engine/render/Renderer.h"

#include <array>

namespace Corvel {

/// Draws a root canvas, which adds it. Shapes, glyphs and the sprites of up to four textures share one draw; a new
/// draw starts only at another material, sorting key or stencil mask, and at a shape that covers much of the canvas.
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
    };

    void BuildBatches();
    const Material* MaterialFor(const CanvasItem& item, const CanvasMesh& mesh) const;
    void Add(const CanvasItem& item, const CanvasMesh& mesh);
    /// The texture's slot in the last batch, taking a free one if need be; -1 when there is none.
    int ClaimSlot(const Ref<Texture>& texture);
    void Describe(const Batch& batch, PropertyBlock& properties) const;

    Handle<Canvas> _canvas;
    Ref<Material> _sharedMaterial = Material::Shared("canvas");
    Ref<Material> _shapesMaterial = Material::Shared("canvas_shapes");
    CanvasGeometry _geometry;
    std::vector<CanvasItem> _items;
    std::vector<Batch> _batches;
    std::vector<SubMesh> _subMeshes;
    std::vector<PropertyBlock> _batchProperties;
};

} // namespace Corvel
