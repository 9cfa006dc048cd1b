/*
 * Drives the particles, trails and surfaces of one effect through the lists in `VfxParts`.
 * Playback goes to the top-level system alone, while emission, scaling, masking and colours are
 * handed to the parts in the lists. Scaling works from values captured at its first call, so
 * nothing else may change those values before then. An effect that rests between plays is switched
 * on again by the calls that play it.
 */
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/colors/VfxColorBinder.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {
namespace {

// Keeps the inverse finite: a scale of 0 gives 10000 instead of a division by zero.
constexpr float MinScaleFactor = 0.0001f;

/// Divides only the part of a position that lies along the depth axis.
Vector3 CalculateCompensatedLocalPos(Vector3 initial, Vector3 depthAxis, float inverseScale) {
    // The axis must have length 1. With (1, 2, 4), the axis (0, 0, 1) and an inverse of 2, the
    // depth part 4 grows by 4 * (2 - 1), giving (1, 2, 8); a parent scaled by 0.5 brings that back
    // to a height of 4.
    return initial + depthAxis * (Dot(depthAxis, initial) * (inverseScale - 1.f));
}

} // namespace

template <class Visitor>
void PlayerVfxInstanceView::ForEachParticleSystem(Visitor visit) const {
    for (const auto* list :
         {&_parts.MainParticles, &_parts.AdditiveParticles, &_parts.FixedParticles, &_parts.TricolorParticles}) {
        for (const Handle<ParticleSystem>& particles : *list) {
            if (particles) {
                visit(particles);
            }
        }
    }
}

// Trails are handed on unchecked, unlike particles, so these lists must hold filled handles.
template <class Visitor>
void PlayerVfxInstanceView::ForEachTrail(Visitor visit) const {
    for (const auto* list : {&_parts.MainTrails, &_parts.AdditiveTrails, &_parts.FixedTrails}) {
        std::ranges::for_each(*list, visit);
    }
}

void PlayerVfxInstanceView::Play() {
    WakeToPlay();
    _parts.TopLevel->Play();
}

void PlayerVfxInstanceView::Stop() {
    _parts.TopLevel->Stop();
    // Main trails are emptied at once, while particles already out live on.
    for (const Handle<TrailRenderer>& trail : _parts.MainTrails) {
        trail->Clear();
    }
}

void PlayerVfxInstanceView::Restart() {
    WakeToPlay();
    _parts.TopLevel->Restart();
}

void PlayerVfxInstanceView::Emit(int count) {
    WakeToPlay();
    _parts.TopLevel->Emit(count);
}

void PlayerVfxInstanceView::RestBetweenPlays() {
    _restsBetweenPlays = true;
    // The top level's end waits for the emitters below it.
    _parts.TopLevel->Effect().whenEnded = ParticleEnd::Deactivate;
    // Called by hand because this may be enabled already, and the effect should rest from now on,
    // not from the next enable.
    OnEnable();
}

void PlayerVfxInstanceView::OnEnable() {
    // What was switched off with this, as a train car is when it hides, was cleared then. This comes before the
    // emitters below are enabled, so they stay off.
    if (_restsBetweenPlays && !_parts.TopLevel->IsAlive()) {
        _parts.TopLevel->Owner().SetActive(false);
    }
}

void PlayerVfxInstanceView::WakeToPlay() const {
    if (_restsBetweenPlays) {
        _parts.TopLevel->Owner().SetActive(true);
    }
}

// The effect's own duration, which `SetSimulationSpeed` leaves as it is.
float PlayerVfxInstanceView::Duration() const {
    return _parts.TopLevel->Effect().duration;
}

void PlayerVfxInstanceView::SetSimulationSpeed(float speed) {
    _parts.TopLevel->Effect().simulationSpeed = speed;
}

float PlayerVfxInstanceView::AdaptSimulationSpeed(float desiredDuration) {
    // An effect of 2 seconds wanted in 0.5 runs at speed 4. The desired duration must not be zero.
    // Only the main particles are changed; the caller gets the ratio for whatever else has to keep
    // step.
    const float ratio = Duration() / desiredDuration;
    for (const Handle<ParticleSystem>& particles : _parts.MainParticles) {
        particles->Effect().simulationSpeed = ratio;
    }
    return ratio;
}

void PlayerVfxInstanceView::SetEmissionEnabled(bool isEnabled, bool instantly) {
    if (_parts.DeactivatesWithoutEmission) {
        Owner().SetActive(isEnabled);
    }
    ForEachParticleSystem([&](const Handle<ParticleSystem>& particles) {
        // This only allows emission. A system that was stopped also needs `Play`, as the player's
        // zone effects do after a reset.
        particles->Effect().emitting = isEnabled;
        if (!isEnabled && instantly) {
            particles->Clear();
        }
    });
    // A trail that is disabled forgets its points.
    ForEachTrail([&](const Handle<TrailRenderer>& trail) { trail->SetEnabled(isEnabled); });
    // Surfaces have nothing to fade, so they go at once, whatever `instantly` says.
    for (const Handle<Renderer>& surface : _parts.Surfaces) {
        surface->SetEnabled(isEnabled);
    }
}

// Scales the top-level node itself, where `SetScaling` makes up for a scale that comes from above.
void PlayerVfxInstanceView::SetScaleFactor(float factor) {
    _parts.TopLevel->Owner().SetLocalScale(factor);
}

void PlayerVfxInstanceView::SetScaling(float scaleFactor) {
    // The owner always adds a scaler, so the list is empty only before the first capture, and the
    // template's values are read just once.
    if (_scalers.empty()) {
        CaptureScalers();
    }
    for (const Scaler& scale : _scalers) {
        // At a scale of 0.5 the inverse is 2: a trail of 0.4 seconds lasts 0.2, and an emission of
        // 10 per unit of distance becomes 20.
        scale(scaleFactor, 1.f / std::max(scaleFactor, MinScaleFactor));
    }
}

void PlayerVfxInstanceView::CaptureScalers() {
    ForEachTrail([this](const Handle<TrailRenderer>& trail) {
        _scalers.emplace_back([trail, time = trail->Lifetime(), step = trail->MinVertexDistance()](float scale, float) {
            trail->SetLifetime(time * scale);
            trail->SetMinVertexDistance(step * scale);
        });
    });
    ForEachParticleSystem([this](const Handle<ParticleSystem>& particles) {
        _scalers.emplace_back([particles, rate = particles->Effect().rateOverDistance](float, float inverse) {
            particles->Effect().rateOverDistance = rate.Scaled(inverse);
        });
    });

    const auto keepHeight = [this](const Handle<Node>& node) {
        _scalers.emplace_back([node, initial = node->LocalPosition()](float, float inverse) {
            // Without a parent there is no scale to make up for, and no space in which to find the
            // depth axis.
            if (node && node->Parent()) {
                // Found anew each time, because the parent may have turned since the capture.
                const Vector3 depthAxis = node->Parent()->InverseTransformDirection(Axis::Forward);
                node->SetLocalPosition(CalculateCompensatedLocalPos(initial, depthAxis, inverse));
            }
        });
    };
    keepHeight(Owner());
    // Only direct children are corrected; deeper nodes move along with them.
    std::ranges::for_each(Owner().Children(), keepHeight);
}

void PlayerVfxInstanceView::SetStencilRef(int id) {
    for (const Handle<Renderer>& renderer : _parts.CutByTrail) {
        renderer->Properties().SetInt(ShaderProperty::StencilRef, id);
    }
    for (const Handle<Renderer>& renderer : _parts.MaskedByMyZone) {
        PropertyBlock& values = renderer->Properties();
        // Together with the mask and the comparison below, this draws only where the ground's
        // owner and zone bits both match this player's; other stencil bits are ignored.
        values.SetInt(ShaderProperty::StencilRef, StencilFlags::TagAsZone(id & GroundStencil::Owner));
        values.SetInt(ShaderProperty::StencilReadMask, GroundStencil::Owner | GroundStencil::Zone);
        values.SetInt(ShaderProperty::StencilComp, static_cast<int>(CompareFunction::Equal));
    }
    for (const Handle<Renderer>& renderer : _parts.MaskedByOppoZone) {
        renderer->Properties().SetInt(ShaderProperty::StencilRef, id | GroundStencil::Covered);
    }
}

void PlayerVfxInstanceView::ApplyVfxColors(const Ref<IVfxColorProvider>& colorProvider,
                                           std::optional<Color> overrideColor, const ZoneVfxColors& zoneVfxColors) {
    if (!colorProvider) {
        return;
    }
    // The binder replaces the colouring by lists below entirely.
    if (_parts.ColorBinder) {
        _parts.ColorBinder->Apply(*colorProvider, overrideColor, zoneVfxColors);
        return;
    }
    // An override replaces the main colour only; the trail and additive colours still come from
    // the provider.
    SetColor(overrideColor.value_or(colorProvider->GetVfxColor(VfxColorType::DefaultColor)),
             colorProvider->GetVfxColor(VfxColorType::DefaultTrailColor), zoneVfxColors);
    SetAdditiveColor(colorProvider->GetVfxColor(VfxColorType::DefaultAdditiveColor));
}

void PlayerVfxInstanceView::SetColor(Color zoneTextureColor, Color trailColor, const ZoneVfxColors& zoneVfxColors) {
    // For an effect of the trail type, a trail colour that is set wins even over an override. If
    // it is unset, the zone colour is used.
    const bool takesTrailColor = _parts.ColorType == PlayerColorType::TrailColor && !VFXUtilities::IsUnset(trailColor);
    const Color color = takesTrailColor ? trailColor : zoneTextureColor;
    for (const Handle<Renderer>& surface : _parts.Surfaces) {
        VFXUtilities::SetRendererColor(surface, color);
    }
    // The fixed lists are left out here and in the two methods below, so those parts keep the
    // template's colours.
    VFXUtilities::SetParticlesColor(_parts.MainParticles, color);
    VFXUtilities::SetTrailRenderersColor(_parts.MainTrails, color);
    ApplyTricolorZoneColors(zoneVfxColors);
}

void PlayerVfxInstanceView::SetAdditiveColor(Color additiveColor) {
    VFXUtilities::SetParticlesColor(_parts.AdditiveParticles, additiveColor);
    VFXUtilities::SetTrailRenderersColor(_parts.AdditiveTrails, additiveColor);
}

void PlayerVfxInstanceView::ApplyTricolorZoneColors(const ZoneVfxColors& colors) {
    VFXUtilities::SetTricolor(_parts.TricolorParticles, colors);
}

void PlayerVfxInstanceView::CleanUp() {
    Tween::KillAll(Owner());
}

} // namespace Corvel
