/*
 * Builds the node tree of the player's radar and the ring that marks a pickup, from meshes and
 * looping animations made in code. Build stores the follow target, both triggers, the minimap rim
 * and the ground waves in the view's handles and only then wakes the tree. The animators find what
 * they scale by node name, so the names given here must match the track paths.
 */
#include "powers/vision/MiniMapRadarPowerView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomTrigger.h"

namespace Corvel {

namespace {

constexpr Color Radar = Color::Hex(0x2FD6B8);
constexpr Color DeepRadar = Color::Hex(0x159C87);
constexpr float RingsPerRadar = 3.f;

/// Lies flat on the ground, facing the camera.
Ref<Mesh> RingMesh(float radius, float thickness, Color color) {
    MeshBuilder model;
    // The squash on y comes before the quarter turn about x, which carries that axis over to z.
    model.Segments(48).Torus(radius, thickness).Scale({1.f, 0.25f, 1.f}).Rotate({90.f, 0.f, 0.f}).Paint(color);
    return model.Build("RadarRing");
}

// The meshes have radius 1, so a node's scale is the ring's radius.
struct Art {
    Ref<Mesh> Rim = RingMesh(1.f, 0.025f, Radar);
    Ref<Mesh> Wave = RingMesh(1.f, 0.015f, DeepRadar);
    Ref<Mesh> Marker = RingMesh(1.f, 0.12f, Radar);
};

/// Waves run out from the player to the rim, one after another.
AnimatorController Pulse() {
    AnimatorController pulse{.states = {{.name = "Pulse", .clip = {.loop = true}}}};
    for (int wave = 0; wave < static_cast<int>(RingsPerRadar); ++wave) {
        const std::string path = "Wave" + std::to_string(wave);
        // Wave 1 has start 0.5: it begins the loop at 1/3, reaches 1 at 1.0 s, drops to 0 through
        // a second key at the same time and is back at 1/3 at 1.5 s. Ending where it began hides
        // the seam of the loop.
        const float start = static_cast<float>(wave) / RingsPerRadar * 1.5f;
        pulse.states[0].clip.tracks.push_back(Animate::Scale(
            path, {{0.f, start / 1.5f}, {1.5f - start, 1.f}, {1.5f - start, 0.f}, {1.5f, start / 1.5f}}));
    }
    return pulse;
}

AnimatorController MarkerBeat() {
    return {.states = {{.name = "Beat",
                        .clip = {.loop = true,
                                 .tracks = {Animate::Scale("Ring", {{0.f, 1.f}, {0.4f, 1.25f}, {0.8f, 1.f}})}}}}};
}

} // namespace

Node& MiniMapRadarPowerView::BuildMarker(Node& parent) {
    Node& marker = parent.CreateChild("RadarMarker", /*active=*/false);
    Node& ring = MeshRenderer::Build(marker, Engine::UntilShutdown<Art>().Marker)->Owner();
    // MarkerBeat's track looks for this name.
    ring.SetName("Ring");
    ring.SetLocalScale(Vector3(1.6f));
    marker.Add<Animator>(MarkerBeat());
    return marker;
}

Ref<MiniMapRadarPowerView> MiniMapRadarPowerView::Build(Node& parent) {
    const Art& art = Engine::UntilShutdown<Art>();
    Draft root(parent, "MiniMapRadar");
    auto& view = root->Add<MiniMapRadarPowerView>();
    view._target = root->Add<FollowTarget>();
    root->Add<PhysicsBody>().Type = BodyType::Kinematic;
    auto& reach = root->Add<CircleCollider>();
    reach.SetTrigger(true);
    view._areaCollider = reach;
    auto& custom = root->Add<CustomCircleTrigger>();
    custom.MaskBits = CollisionCategory::Pickup;
    view._customTrigger = custom;

    // The rim is what the minimap shows; on the ground it stands mostly beyond the screen.
    Node& minimap = root->CreateChild("MinimapDisc");
    view._minimapRenderer = MeshRenderer::Build(minimap, art.Rim);
    view._minimapVisual = minimap;

    Node& world = root->CreateChild("Sweep");
    view._vfxVisual = world;
    Node& area = world.CreateChild("Area");
    view._vfxArea = area;
    for (int wave = 0; wave < static_cast<int>(RingsPerRadar); ++wave) {
        // One wave per track of Pulse, under the same names; both loops count to RingsPerRadar.
        MeshRenderer::Build(area, art.Wave)->Owner().SetName("Wave" + std::to_string(wave));
    }
    area.Add<Animator>(Pulse());
    // The collectable names no icon, so IconOf has to find its sprite elsewhere.
    view._supportedSpawnables = {{.Kind = ItemsType::pumptower, .Icon = "bucket", .Tint = Radar},
                                 {.Kind = ItemsType::collect_to_win_collectable, .Tint = Radar}};
    return root.Wake(view);
}

} // namespace Corvel
