#pragma once

#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Component.h"

namespace Corvel {

class MeshRenderer;

/// The picture of an arena: a slab of land on a cliff, with shallow water around its foot.
class IslandView final : public Component {
public:
    static Ref<IslandView> Build(Node& parent);

    void Show(PointSpan outline);
    const Handle<MeshRenderer>& Land() const { return _land; }

    /// The cliff stands on the shadow's height, and reaches some way below it.
    void SetHeights(float landHeight, float shadowHeight);
    void SetLandColor(Color color);
    void SetCliffColor(Color color);

private:
    Handle<MeshRenderer> _land;
    Handle<MeshRenderer> _cliff;
    Handle<MeshRenderer> _shallows;
};

} // namespace Corvel
