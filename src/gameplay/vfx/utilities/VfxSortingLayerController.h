#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class Renderer;

/// Sorts an effect over the shields when it starts inside one, and under them otherwise.
class VfxSortingLayerController final : public Component {
public:
    // Both lie under the name tags, on layer 0.
    static constexpr int MaskedLayer = -2;
    static constexpr int StandardLayer = -1;

    explicit VfxSortingLayerController(std::vector<Handle<Renderer>> renderers) : _renderers(std::move(renderers)) {}

    /// Answers whether the position is shielded.
    bool SetSortingLayer(Vector3 originPosition);
    void SetLayer(int sortingLayer);

private:
    std::vector<Handle<Renderer>> _renderers;
};

} // namespace Corvel
