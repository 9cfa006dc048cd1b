#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class Material;
class Mesh;
class PropertyBlock;
class Texture;

/// Where a renderer stands among the others: by layer, then by order, and only then by queue and distance.
struct SortingKey {
    int layer = 0;
    int order = 0;

    auto operator<=>(const SortingKey&) const = default;
};

/// What may differ between draws that still go to the device as one.
struct DrawInstance {
    Matrix4 transform{1.f};
    /// Shaders read it as aTint.
    Vector4 tint{1.f};
    /// Offset in x and y, scale in z and w; shaders read it as aUvRect.
    Vector4 uvRect{0.f, 0.f, 1.f, 1.f};
};

/// One mesh drawn with one material. What it points to must stay unchanged until the camera has finished.
struct Draw {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    DrawInstance instance;
    /// Stands in for the material's "_MainTex".
    const Texture* texture = nullptr;
    /// Values that override the material's.
    const PropertyBlock* properties = nullptr;
    /// Stand in for the renderer's sorting key and the material's queue.
    std::optional<SortingKey> sorting;
    std::optional<int> queue;

    /// False also without a material.
    bool HasTriangles() const;
};

/// The draws of one camera. Transparent draws of a renderer that share a key and a queue keep the order of `Add`.
class DrawList {
public:
    /// Where something sorts: a renderer, or the sorting group around it.
    struct Place {
        SortingKey key;
        float distance = 0.f;
        std::uint64_t id = 0;
    };

    void Add(const Draw& draw);

    /// The camera calls these around the renderers' `Submit`.
    void Clear();
    void BeginRenderer(const Place& renderer, const std::optional<Place>& group);
    std::span<const Draw* const> Sort();

private:
    struct Entry {
        Draw draw;
        int queue = 0;
        Place own;
        Place outer;
        bool grouped = false;
        int slot = 0;
    };

    static bool DrawsBefore(const Entry* a, const Entry* b);

    std::vector<Entry> _entries;
    std::vector<const Entry*> _order;
    std::vector<const Draw*> _sorted;
    Place _renderer;
    std::optional<Place> _group;
    int _slot = 0;
};

} // namespace Corvel
