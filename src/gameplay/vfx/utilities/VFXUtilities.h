#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <span>

namespace Corvel {

class Graphic;
class IPlayer;
class LineRenderer;
class Node;
class ParticleImage;
class ParticleSystem;
class Renderer;
class StripRenderer;
class TrailRenderer;
struct ZoneVfxColors;

/// Small things that many effects do. A target that is missing is passed over.
class VFXUtilities {
public:
    using Particles = std::span<const Handle<ParticleSystem>>;

    /// Whether a colour is the all-zero one, which stands for "none given".
    static bool IsUnset(Color color);

    // These take the red, green and blue, and keep the target's opacity.
    static void SetParticleColor(const Handle<ParticleSystem>& particles, Color color);
    static void SetParticlesColor(Particles list, Color color);
    static void SetParticlesColorOverLifetime(Particles list, Color color);
    /// For lines and trails alike.
    static void SetStripColor(const Handle<StripRenderer>& strip, Color color);
    static void SetTrailRenderersColor(std::span<const Handle<TrailRenderer>> list, Color color);
    /// For any kind of renderer, without copying its material.
    static void SetRendererColor(const Handle<Renderer>& renderer, Color color);

    // These take the whole colour.
    static void SetTricolor(Particles list, const ZoneVfxColors& colors);
    static void ChangeParticleSystemColor(const Handle<ParticleSystem>& particles, Color color);
    static void ChangeParticleImageColor(const Handle<ParticleImage>& particles, Color color);
    static void ChangeAllParticleImageColorRecursive(const Handle<Node>& node, Color color);

    /// Ends at the scale that the node had before. A punch that is still swinging is finished first.
    static void PlayPunchScale(const Handle<Node>& node, float duration, float force, Action onComplete = {});
    static void ShakeTargetPlayer(const Handle<IPlayer>& player, float duration, float strength);
    /// Pulses the overlay until it is called with a duration of zero, which hides it.
    static void FadeScreenOverlay(const Handle<Graphic>& overlay, float duration, float targetOpacity,
                                  Color color = Colors::Clear);
    /// A flat ring of unit radius on the ground, `width` world units wide, for the rims of areas.
    static Handle<LineRenderer> BuildRimLine(Node& parent, float width);
    /// Measured from whatever the camera follows.
    static bool IsCloseToMainPlayer(Vector3 position, float distance);
};

} // namespace Corvel
