/*
 * Helpers that recolour effects, swing nodes, fade a screen overlay, build a rim line and test the
 * distance to what the camera follows. The recolouring ones write to a system's settings, a
 * strip's gradient or a renderer's property block. Punches and shakes go through Settle and
 * Remember, which track one swing per node in a shared RunningTweens, so that a second swing
 * doesn't take a half-swung pose for its rest.
 */
#include "gameplay/vfx/utilities/VFXUtilities.h"

#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Graphic.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

#include <unordered_map>

namespace Corvel {
namespace {

constexpr float UnsetSqrMagnitude = 1e-10f;
constexpr ShakeOptions PlayerShake{.vibrato = 90, .randomness = 10.f};

struct RunningTweens {
    std::unordered_map<Handle<Node>, Tween> Swings;
    Tween OverlayFade;
};

/// Finishes the node's punch or shake, so that the next one starts from rest.
void Settle(const Handle<Node>& node) {
    auto& swings = Engine::UntilShutdown<RunningTweens>().Swings;
    // The entry leaves the map before Complete runs, because the tween's callback may start
    // another swing and change the map.
    if (const auto entry = swings.extract(node)) {
        entry.mapped().Complete();
    }
    // Swings that ended by themselves are only removed here, so the map doesn't keep growing.
    std::erase_if(swings, [](const auto& entry) { return !entry.second.IsActive(); });
}

void Remember(const Handle<Node>& node, const Tween& swing) {
    Engine::UntilShutdown<RunningTweens>().Swings[node] = swing;
}

bool WarnIfMissing(const Handle<ParticleSystem>& particles) {
    if (!particles) {
        VandorLogger::LogWarning("ParticleSystem is null in PlayerVfxInstanceView particleSystems list. Please check "
                                 "the list if it is a mistake.");
    }
    return !particles;
}

// Works on a copy and replaces only the colour keys; the single key at 0 gives one colour along
// the whole gradient, while the alpha keys keep their fade.
Gradient Recolored(Gradient gradient, Color color) {
    gradient.SetColorKeys({{0.f, color}});
    return gradient;
}

} // namespace

// Measures all four channels, so opaque black, with a dot product of 1, counts as set. Even an
// alpha of 1/255 alone gives about 0.000015, well above the limit.
bool VFXUtilities::IsUnset(Color color) {
    return glm::dot(color.ToVector4(), color.ToVector4()) < UnsetSqrMagnitude;
}

void VFXUtilities::SetParticleColor(const Handle<ParticleSystem>& particles, Color color) {
    if (particles) {
        particles->Effect().color.Recolor(color);
    }
}

void VFXUtilities::SetParticlesColor(Particles list, Color color) {
    for (const Handle<ParticleSystem>& particles : list) {
        if (!WarnIfMissing(particles)) {
            SetParticleColor(particles, color);
        }
    }
}

void VFXUtilities::SetParticlesColorOverLifetime(Particles list, Color color) {
    for (const Handle<ParticleSystem>& particles : list) {
        // A gradient without colour keys is skipped, so a system with no colour over its lifetime
        // isn't given one.
        if (!WarnIfMissing(particles) && !particles->Effect().colorOverLife.ColorKeys().empty()) {
            particles->Effect().colorOverLife = Recolored(particles->Effect().colorOverLife, color);
        }
    }
}

void VFXUtilities::SetStripColor(const Handle<StripRenderer>& strip, Color color) {
    if (strip) {
        strip->SetColorGradient(Recolored(strip->ColorGradient(), color));
    }
}

void VFXUtilities::SetTrailRenderersColor(std::span<const Handle<TrailRenderer>> list, Color color) {
    for (const Handle<TrailRenderer>& trail : list) {
        SetStripColor(trail, color);
    }
}

void VFXUtilities::SetRendererColor(const Handle<Renderer>& renderer, Color color) {
    if (const auto sprite = renderer.As<SpriteRenderer>()) {
        sprite->SetColor(color.WithAlpha(sprite->GetColor().a));
    } else if (const auto trail = renderer.As<TrailRenderer>()) {
        SetStripColor(trail, color);
    } else if (renderer) {
        const Ref<Material>& material = renderer->GetMaterial();
        // The alpha comes from the material, not from the block written below, so repeated calls
        // give the same opacity. Without a main colour on the material, the given alpha is used.
        const bool hasAlpha = material && material->Has(ShaderProperty::MainColor);
        renderer->Properties().SetColor(ShaderProperty::MainColor,
                                        hasAlpha ? color.WithAlpha(material->MainColor().a) : color);
    }
}

void VFXUtilities::SetTricolor(Particles list, const ZoneVfxColors& colors) {
    for (const Handle<ParticleSystem>& particles : list) {
        if (particles) {
            PropertyBlock& values = particles->GetRenderer().Properties();
            values.SetColor("_HighlightColor", colors.Highlight);
            values.SetColor("_MidColor", colors.Middle);
            values.SetColor("_ShadowColor", colors.Shadow);
        }
    }
}

void VFXUtilities::ChangeParticleSystemColor(const Handle<ParticleSystem>& particles, Color color) {
    if (particles) {
        particles->Effect().color = color;
        particles->GetRenderer().Properties().SetColor(ShaderProperty::MainColor, color);
    }
}

void VFXUtilities::ChangeParticleImageColor(const Handle<ParticleImage>& particles, Color color) {
    if (particles) {
        particles->Effect().color = color;
    }
}

void VFXUtilities::ChangeAllParticleImageColorRecursive(const Handle<Node>& node, Color color) {
    if (!node) {
        return;
    }
    for (const Handle<ParticleImage>& particles : node->GetAllInChildren<ParticleImage>(Search::IncludeInactive)) {
        ChangeParticleImageColor(particles, color);
    }
}

void VFXUtilities::PlayPunchScale(const Handle<Node>& node, float duration, float force, Action onComplete) {
    if (!node) {
        return;
    }
    // Has to come before the scale is read below: in mid-punch a node that rests at 1 might stand
    // at 1.1, and would then be left at that size.
    Settle(node);
    const auto finish = [node, rest = node->LocalScale(), onComplete = std::move(onComplete)] {
        node->SetLocalScale(rest);
        if (onComplete) {
            onComplete();
        }
    };
    Remember(node,
             Tween::PunchScale(*node, Vector3(force), duration).Ease(Ease::Linear).OnComplete(node.Get(), finish));
}

void VFXUtilities::ShakeTargetPlayer(const Handle<IPlayer>& player, float duration, float strength) {
    if (!player || player->IsDead() || !player->GetSkinView()) {
        return;
    }
    Node& skin = player->GetSkinView()->Owner();
    Settle(skin);
    Remember(skin, Tween::ShakePosition(skin, {strength, strength, 0.f}, duration, PlayerShake));
}

void VFXUtilities::FadeScreenOverlay(const Handle<Graphic>& overlay, float duration, float targetOpacity, Color color) {
    if (!overlay) {
        return;
    }
    Tween& fade = Engine::UntilShutdown<RunningTweens>().OverlayFade;
    // The single fade is stopped even if it ran on another overlay.
    fade.Kill();
    overlay->SetColor((IsUnset(color) ? overlay->GetColor() : color).WithAlpha(0.f));
    // A duration of 0 hides the overlay, and with the fade killed above nothing runs on it.
    overlay->Owner().SetActive(duration != 0.f);
    if (duration != 0.f) {
        // Each leg takes half the duration: with 1 second, the overlay fades in for 0.5 and out
        // for 0.5, and repeats until a later call kills the fade.
        fade = Tween::Fade(*overlay, targetOpacity, duration / 2.f).Loops(Tween::Forever, LoopMode::Yoyo);
    }
}

Handle<LineRenderer> VFXUtilities::BuildRimLine(Node& parent, float width) {
    constexpr int Segments = 64;
    auto& rim = parent.CreateChild("Rim").Add<LineRenderer>();
    rim.SetPositionCount(Segments);
    for (int i = 0; i < Segments; ++i) {
        // Steps of 5.625 degrees end at 354.375; the loop closes the last gap, so the first point
        // isn't repeated.
        rim.SetPosition(i, ToVector3(FromHeading(360.f * static_cast<float>(i) / Segments)));
    }
    // Local points make the rim follow the scale of its parent.
    rim.SetUseWorldSpace(false);
    rim.SetLoop(true);
    rim.SetAlignment(StripAlignment::Flat);
    rim.SetWidths(width, width);
    return rim;
}

bool VFXUtilities::IsCloseToMainPlayer(Vector3 position, float distance) {
    const auto gameplay = ServiceController::TryGet<GameplayController>();
    const auto camera = ServiceController::TryGet<MainCameraController>();
    if (!gameplay || !camera || !gameplay->MainPlayer() || !camera->GetFollowTarget()) {
        return false;
    }
    const Handle<Node>& followed = camera->GetFollowTarget()->Target();
    // Measures from the node the camera follows, which need not be the main player; that player's
    // position is used when the follow target has no node. A distance exactly at the limit counts
    // as not close.
    return Distance(position, followed ? followed->Position() : gameplay->MainPlayer()->Position()) < distance;
}

} // namespace Corvel
