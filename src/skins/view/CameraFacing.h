#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Turns a character in the arena so that the camera above always sees its face: it leans back, glances the way that
/// it is going, and banks into turns. Hops, flips and spins of the nodes above it still show. A camera turned about the
/// vertical is followed, so that faces stay upright on the screen.
class CameraFacing final : public Component {
public:
    /// `view` gives the heading, unless it is carried by a physics body.
    explicit CameraFacing(Handle<Node> view) : _view(std::move(view)) {}

    /// For a view whose own spins are to show, though no body carries it.
    void SetHeadingSource(Handle<Node> source) { _carrier = _view = std::move(source); }
    /// Leaves the character as it is while no camera could see anything within that distance of the node that gives
    /// the heading, and turns it again as soon as one could. Off at 0, for a character that a camera may draw from
    /// anywhere.
    void SetCullingDistance(float distance) { _cullingDistance = distance; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnLateUpdate() override;

    float CarrierHeading() const;
    bool MayBeSeen() const;
    void Show(float heading);

    Handle<Node> _view;
    Handle<Node> _carrier;
    float _heading = 0.f;
    float _glance = 0.f;
    float _bank = 0.f;
    float _cullingDistance = 0.f;
};

} // namespace Corvel
