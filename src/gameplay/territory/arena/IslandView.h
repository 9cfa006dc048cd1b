#pragma once

#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class Camera;
class Mesh;
class MeshRenderer;

/// The picture of an arena: a slab of land on a cliff, with shallow water around its foot.
class IslandView final : public Component {
public:
    static Ref<IslandView> Build(Node& parent);

    void Show(PointSpan outline);
    const Handle<MeshRenderer>& Land() const { return _land; }

    /// The cliff stands on the shadow's height, and reaches some way below it.
    void SetHeights(float landHeight, float shadowHeight);
    /// The z of the water at the cliff's foot.
    float WaterHeight() const;
    void SetLandColor(Color color);
    void SetCliffColor(Color color);

    /// Whether the top of the land fills the camera's whole picture, with a margin for the smoothing of its edge.
    bool FillsView(const Camera& camera) const;
    /// Something opaque is drawn over the whole top of the land (a zone that holds all of it): the top then leaves only
    /// its depth, for what sinks into the ground, and costs no shading; the sea and the shallows go on as though it
    /// were seen.
    void SetLandCovered(bool covered);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The sea behind costs every pixel its shading where the land hides it, in a software renderer. Where the land
    /// fills the picture no sea is drawn; else, while the picture lies within the sea around the land, that sea is
    /// drawn in the background's place, and the pixels of the land are never touched by it.
    void HideSeaWhereCovered();
    /// Whether the picture lies within the sea drawn around the land.
    bool SeaHoldsView(const Camera& camera) const;
    bool IsLandDrawnFor(const Camera& camera) const;

    std::vector<Vector2> _outline;
    /// The sea around the land, out to this rectangle of the land's own space.
    Rect _seaReach;
    Handle<MeshRenderer> _sea;
    Handle<MeshRenderer> _land;
    /// The land's depth alone, drawn in its place while it is covered.
    Handle<MeshRenderer> _landDepth;
    Handle<MeshRenderer> _cliff;
    Handle<MeshRenderer> _shallows;
    bool _isLandCovered = false;
    /// The shallows whole, and with the land's outline cut out of them.
    Ref<Mesh> _shallowsWhole;
    Ref<Mesh> _shallowsAround;
};

} // namespace Corvel
