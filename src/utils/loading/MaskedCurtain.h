#pragma once

#include "engine/canvas/Image.h"

namespace Corvel {

/// A curtain with a hole in the shape of its sprite, or a round one without a sprite.
class MaskedCurtain final : public Image {
public:
    /// Over the whole of the node's parent.
    static MaskedCurtain& AddTo(Node& node, Ref<Sprite> mask, Color color);
    /// The curtain fades in at first, for a mask whose open hole does not clear the screen's corners.
    static float OpacityAt(float coverage);

    /// At 0 the hole is wide open, at 1 it is shut.
    void SetCoverage(float coverage, float radians);
    /// Shut, it still draws its shape, filled, at the size at which the hole shrank out of sight and will open again:
    /// a curtain that covers a load, which may hold the window's last frame for a while, never leaves it black.
    void SetShowsShapeWhenShut(bool shows) { SetMeshValue(_showsShapeWhenShut, shows); }

private:
    void BuildMesh(CanvasMesh& mesh) override;
    /// The curtain around a hole of that size, or with `isShape` the hole's shape alone, filled.
    void AddLayer(CanvasMesh& mesh, Vector2 hole, Color color, bool isShape) const;

    /// Of the square that the sprite is fitted into, in heights of the curtain.
    float _side = 0.f;
    float _radians = 0.f;
    bool _showsShapeWhenShut = false;
};

} // namespace Corvel
