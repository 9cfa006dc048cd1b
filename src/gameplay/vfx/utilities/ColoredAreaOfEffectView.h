#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class MeshRenderer;
class ParticleSystem;
class Renderer;

/// The pulsing circle that shows the area which a pump tower is going to paint. Its scale is its radius.
class ColoredAreaOfEffectView final : public Component {
public:
    static Ref<ColoredAreaOfEffectView> Build(Node& parent);

    /// Starts hidden, in this colour; the all-zero colour gives a neutral one.
    void Setup(Color color);
    void ApplyColor(Color color);
    /// Starts the pulse from its beginning.
    void ApplySimplePulse(Color color);
    void SetScale(float scaleFactor, bool animate, bool resetFirst = false);
    void ResetScale(bool animate);

private:
    /// Parts that share an opacity.
    struct ColorElement {
        float Alpha = 1.f;
        std::vector<Handle<Renderer>> Renderers{};
        std::vector<Handle<ParticleSystem>> Particles{};
    };

    std::vector<ColorElement> _colorElements;
    Handle<Node> _lightVariant;
    Handle<Node> _previewGraphics;
    Handle<MeshRenderer> _simplePulsatingMesh;
    Tween _scaling;
};

} // namespace Corvel
