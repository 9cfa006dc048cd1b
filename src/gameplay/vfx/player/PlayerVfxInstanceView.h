#pragma once

#include "engine/scene/Component.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "skins/view/SkinViewConfig.h"
#include "utils/pooling/IPool.h"

#include <optional>
#include <vector>

namespace Corvel {

class ParticleSystem;
class Renderer;
class TrailRenderer;
class VfxColorBinder;

enum class PlayerColorType { ZoneTextureColor = 0, TrailColor = 1 };

/// What an effect's template is made of, by the way each part is to be treated.
struct VfxParts {
    using Particles = std::vector<Handle<ParticleSystem>>;
    using Trails = std::vector<Handle<TrailRenderer>>;
    using Renderers = std::vector<Handle<Renderer>>;

    /// Plays for the whole effect, and gives its duration.
    Handle<ParticleSystem> TopLevel;
    bool DeactivatesWithoutEmission = false;
    PlayerColorType ColorType = PlayerColorType::ZoneTextureColor;

    /// Meshes and sprites, in the main colour.
    Renderers Surfaces{};
    Particles MainParticles{};
    Particles AdditiveParticles{};
    Particles FixedParticles{};
    Particles TricolorParticles{};
    Trails MainTrails{};
    Trails AdditiveTrails{};
    Trails FixedTrails{};

    Renderers CutByTrail{};
    Renderers MaskedByMyZone{};
    Renderers MaskedByOppoZone{};

    /// If there is one, it does all the colouring.
    Handle<VfxColorBinder> ColorBinder{};
};

/// One effect: particles, trails and surfaces that are played, coloured, scaled and masked together.
class PlayerVfxInstanceView final : public Component, public IPoolable {
public:
    explicit PlayerVfxInstanceView(VfxParts parts) : _parts(std::move(parts)) {}

    void Play();
    /// Particles that are out live out their time.
    void Stop();
    void Restart();
    void Emit(int count);
    /// For an effect that plays seldom: its particles switch themselves off once none are left, and on again to play,
    /// so that it costs nothing in between. Until it plays, and whenever it is enabled with nothing left, it is off.
    void RestBetweenPlays();
    float Duration() const;
    void SetSimulationSpeed(float speed);
    /// Answers the speed at which the effect takes that long.
    float AdaptSimulationSpeed(float desiredDuration);
    void SetEmissionEnabled(bool isEnabled, bool instantly);

    void SetScaleFactor(float factor);
    /// Makes up for an owner of this scale: trails keep their length, emission its density and parts their height.
    void SetScaling(float scaleFactor);
    void SetStencilRef(int id);

    void ApplyVfxColors(const Ref<IVfxColorProvider>& colorProvider, std::optional<Color> overrideColor = {},
                        const ZoneVfxColors& zoneVfxColors = {Colors::Clear, Colors::Clear, Colors::Clear});
    void SetColor(Color zoneTextureColor, Color trailColor, const ZoneVfxColors& zoneVfxColors);
    void SetAdditiveColor(Color additiveColor);
    void ApplyTricolorZoneColors(const ZoneVfxColors& colors);

    void CleanUp() override;

private:
    /// Sets one value from the template's own and a scale factor, so that scalings never add up.
    using Scaler = std::function<void(float scaleFactor, float inverse)>;

    template <class Visitor>
    void ForEachParticleSystem(Visitor visit) const;
    template <class Visitor>
    void ForEachTrail(Visitor visit) const;
    void OnEnable() override;
    void CaptureScalers();
    /// Switches the top level on again, if it rests between plays.
    void WakeToPlay() const;

    VfxParts _parts;
    std::vector<Scaler> _scalers;
    bool _restsBetweenPlays = false;
};

} // namespace Corvel
