/*
 * Shows one piece of territory vanishing as a circle grows from a given origin. Build makes the
 * two mesh layers and the flakes once; each Play dresses them for its request, switches the node
 * on and starts a tween that feeds the radius to both layers. Return undoes this, either when the
 * tween completes or earlier when the pool calls it, and leaves the overlay ready for the next
 * Play.
 */
#include "gameplay/vfx/zones/ZoneDissolveOverlay.h"

#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/zones/SweepShader.h"

namespace Corvel {
namespace {

constexpr float OverlayZOffset = -0.01f;
constexpr float DissolveSpeed = 30.f;
constexpr float MinSeconds = 0.3f;
constexpr int BurstCountMin = 10;
constexpr int BurstCountMax = 300;
constexpr float BurstCountRatio = 0.4f;
constexpr PropertyId NoiseProperty = "_DissolveTex";

/// Round blots that tile: each pixel holds how near it is to the centre of one.
Ref<Texture> CreateNoise() {
    constexpr int Side = 64;
    constexpr float BlotRadius = 8.f;
    // The fixed seed gives the same blots on every run.
    RandomStream random(Side);
    std::array<Vector2, 70> blots;
    std::ranges::generate(blots, [&] { return Vector2{random.Value(), random.Value()} * static_cast<float>(Side); });

    // Each blot reaches only the pixels within its radius, across the edges as the texture repeats.
    std::vector<float> nearest(Side * Side, BlotRadius);
    // The remainder of a negative number is negative or zero in C++, hence the added side: -3
    // becomes 61.
    const auto wrapped = [](int i) { return (i % Side + Side) % Side; };
    for (const Vector2 blot : blots) {
        const Vector2 low = glm::floor(blot - BlotRadius);
        const Vector2 high = glm::ceil(blot + BlotRadius);
        for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
                const int i = wrapped(y) * Side + wrapped(x);
                // Measures the short way round on each axis: a pixel at 62 and a blot at 1 are 61
                // apart directly, but 3 across the edge.
                const Vector2 offset = glm::abs(Vector2(i % Side, i / Side) - blot);
                nearest[i] = std::min(nearest[i], Magnitude(glm::min(offset, Vector2(Side) - offset)));
            }
        }
    }
    std::vector<std::uint8_t> pixels;
    for (const float distance : nearest) {
        // A blot's centre gives 1 and a distance of 4 gives 0.5. Pixels that no blot reached still
        // hold the full radius and give 0.
        pixels.push_back(Color32::ToByte(1.f - distance / BlotRadius));
    }
    const auto noise = MakeRef<Texture>(Side, Side, TextureFormat::R8);
    noise->SetPixels(0, 0, Side, Side, pixels);
    noise->SetWrap(TextureWrap::Repeat);
    return noise;
}

struct DissolveNoise {
    Ref<Texture> Blots = CreateNoise();
};

ParticleEffect Flakes() {
    // Play switches the node on before it has set the burst, colour and lifetime, so the flakes
    // must not start by themselves.
    return {.playOnEnable = false,
            .space = ParticleSpace::World,
            .maxParticles = BurstCountMax,
            .shape = ParticleShape::Surface(50.f),
            .speed = {4.f, 10.f},
            .size = {0.4f, 0.95f},
            .drag = 2.f,
            .sizeOverLife = OverLife::Pop()};
}

} // namespace

Ref<ZoneDissolveOverlay> ZoneDissolveOverlay::Build(Node& parent) {
    Draft root(parent, "ZoneDissolve");
    root->SetPosition(Axis::Forward * OverlayZOffset);
    auto& overlay = root->Add<ZoneDissolveOverlay>();
    // Both layers get materials of their own, so the keywords and properties set for a dissolve do
    // not touch those of the zone.
    overlay._zoneMeshRenderer = MeshRenderer::Build(root, nullptr, Material::Create("zone"));
    overlay._shadowMeshRenderer = MeshRenderer::Build(root, nullptr, Material::Create("zone-shade"));
    overlay._shadowMeshRenderer->Owner().SetLocalPosition(Axis::Forward * GroundDepth::ZoneShade);
    overlay._flakes = ParticleSystem::Build(root, "Flakes", Flakes());
    // The flakes take the top layer's renderer as their surface, so Play must give it the mesh
    // before it starts them.
    overlay._flakes->SetSurface(overlay._zoneMeshRenderer);
    // Made with the pool rather than at the first cut of a match.
    Engine::UntilShutdown<DissolveNoise>();
    return overlay;
}

void ZoneDissolveOverlay::Play(const DissolveRequest& request) {
    // Comes first, so that copying the zone's properties cannot overwrite the keyword and noise
    // set below.
    SetupMaterials(request);
    for (const Handle<MeshRenderer>& layer : {_zoneMeshRenderer, _shadowMeshRenderer}) {
        layer->SetMesh(request.Mesh);
        layer->GetMaterial()->EnableKeyword(SweepShader::DestructionKeyword);
        layer->GetMaterial()->SetTexture(NoiseProperty, Engine::UntilShutdown<DissolveNoise>().Blots);
        SweepShader::StartAt(layer->Properties(), request.Origin);
    }
    Owner().SetActive(true);

    // A radius of 60 takes 2 seconds, while anything under 9 takes the minimum of 0.3.
    const float seconds = std::max(request.Radius / DissolveSpeed, MinSeconds);
    SetupParticles(request, seconds);
    _sweep = Tween::Value(this, 0.f, request.Radius, seconds, [this](float radius) { SetRadius(radius); })
                 .Ease(Ease::Linear)
                 .OnComplete(this, [this] { Return(); });
}

void ZoneDissolveOverlay::SetupMaterials(const DissolveRequest& request) {
    Material& zone = *_zoneMeshRenderer->GetMaterial();
    zone.CopyPropertiesFrom(*request.ZoneMaterial);
    // Replaces the copied comparison, so the piece is drawn whatever the stencil now holds there.
    zone.SetInt(ShaderProperty::StencilComp, static_cast<int>(CompareFunction::Always));
    zone.SetQueue(request.ZoneMaterial->Queue() + 1);
    // A textured top keeps the main colour it was copied with; the request's colour is only for
    // plain ones.
    if (!zone.MainTexture()) {
        zone.SetMainColor(request.ZoneColor);
    }
    if (const ZoneHueShift& shift = request.HueShift; shift.Enabled) {
        zone.EnableKeyword("HUE_SHIFT_ON");
        zone.SetFloat("_HueOffset", shift.Hue);
        zone.SetFloat("_SaturationOffset", shift.Saturation);
        zone.SetFloat("_ValueOffset", shift.Value);
    }

    // With queues of 10 for the zone and 5 for its shade, the overlay's shade gets 6 and its top
    // 11. If one material serves both at 10, the shade gets 10, still before the top.
    Material& shadow = *_shadowMeshRenderer->GetMaterial();
    shadow.SetMainColor(request.ShadowColor);
    // Never after the top, whatever material was given for it.
    shadow.SetQueue(std::min(request.ShadowMaterial->Queue() + 1, request.ZoneMaterial->Queue()));
}

void ZoneDissolveOverlay::SetupParticles(const DissolveRequest& request, float seconds) {
    // The count grows with the outline's detail: 101 vertices give 41 flakes, 10 are raised to the
    // minimum, and large meshes stop at the system's own particle limit.
    const int count = Math::CeilToInt(static_cast<float>(request.Mesh->VertexCount()) * BurstCountRatio);
    ParticleEffect& flakes = _flakes->Effect();
    flakes.bursts = {{static_cast<float>(std::clamp(count, BurstCountMin, BurstCountMax))}};
    flakes.color = request.ZoneColor;
    // They go with the overlay, so they must have dwindled by then.
    flakes.lifetime = {0.6f * seconds, seconds};
    _flakes->Play();
}

// Both layers must get the same radius, or top and shade would vanish along different fronts.
void ZoneDissolveOverlay::SetRadius(float radius) {
    _zoneMeshRenderer->Properties().SetFloat(SweepShader::Radius, radius);
    _shadowMeshRenderer->Properties().SetFloat(SweepShader::Radius, radius);
}

void ZoneDissolveOverlay::Return() {
    // Killing the tween first keeps an early return from being followed by more radius steps or a
    // second return. Clearing the meshes then lets go of the request's mesh while the overlay
    // waits in the pool.
    _sweep.Kill();
    _flakes->StopAndClear();
    _zoneMeshRenderer->SetMesh(nullptr);
    _shadowMeshRenderer->SetMesh(nullptr);
    Owner().SetActive(false);
}

} // namespace Corvel
