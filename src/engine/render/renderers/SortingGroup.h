#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Makes the renderers at and below its node sort as one thing; their own keys then only order them among themselves.
/// Of nested groups the outermost counts.
class SortingGroup final : public Component {
public:
    static const SortingGroup* Around(const Node& node);

    SortingKey Sorting() const { return _sorting; }
    int SortingLayer() const { return _sorting.layer; }
    void SetSortingLayer(int layer) { _sorting.layer = layer; }
    int SortingOrder() const { return _sorting.order; }
    void SetSortingOrder(int order) { _sorting.order = order; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SortingKey _sorting;
};

} // namespace Corvel
