#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Gives the renderer on its node a place in the sorting, such as between two parts of a screen.
class RendererSortingOverride final : public Component {
public:
    explicit RendererSortingOverride(int sortingOrder, int sortingLayer = 0)
        : _sortingOrder(sortingOrder), _sortingLayer(sortingLayer) {}

    void Apply() const {
        if (const auto renderer = Owner().Get<Renderer>()) {
            renderer->SetSortingLayer(_sortingLayer);
            renderer->SetSortingOrder(_sortingOrder);
        }
    }

private:
    void OnEnable() override { Apply(); }

    int _sortingOrder;
    int _sortingLayer;
};

} // namespace Corvel
