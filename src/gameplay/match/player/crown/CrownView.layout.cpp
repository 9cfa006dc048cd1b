/*
 * Builds the crown's look in code: meshes, animation states, particle effects and the node tree
 * that `CrownView` drives. The meshes and the animator controller are made once, in `CrownParts`,
 * and shared between crowns, while `Build` gives each crown its own renderer, animator and
 * particle systems. `ShowRank` then only swaps the shared mesh.
 */
#include "gameplay/match/player/crown/CrownView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"

namespace Corvel {
namespace {

// The animation tracks find the model by this name, so the child made in `Build` must carry it
// too.
constexpr const char* ModelNode = "Model";
constexpr int PointCount = 5;
constexpr float BandRadius = 0.42f;
constexpr Color Sparkle = Color::Hex(0xFFE98A);

struct Metal {
    Color Shade;
    Color Face;
    Color Jewel;
};

// Indexed by rank, so the order matters. The first entry also serves a crown without a rank.
constexpr std::array<Metal, CrownView::RankCount> Metals{{
    {Color::Hex(0xE89A0B), Color::Hex(0xFFD84A), Color::Hex(0xFF5470)},
    {Color::Hex(0x9AA6C8), Color::Hex(0xF1F5FF), Color::Hex(0x3E9BFF)},
    {Color::Hex(0xA85A28), Color::Hex(0xEBA266), Color::Hex(0x2FD6B8)},
}};

// Models the crown upright along y, then tips the whole of it so that up becomes -z.
Ref<Mesh> BuildCrownMesh(const Metal& metal) {
    MeshBuilder crown;
    crown.Segments(16);
    crown.Cone(BandRadius, BandRadius + 0.06f, 0.3f, 0.05f).Move({0.f, 0.15f, 0.f}).Paint(metal.Shade, metal.Face);
    crown.Segments(8);
    for (int point = 0; point < PointCount; ++point) {
        // Five points stand 72 degrees apart, so point 2 is turned by 144.
        const Vector3 turn{0.f, 360.f * static_cast<float>(point) / PointCount, 0.f};
        // The order counts: the spike leans while at the origin, moves out to the rim, and only
        // then turns about the crown's axis. Turned before the move, the five would all end up in
        // one place.
        crown.Cone(0.19f, 0.03f, 0.42f)
            .Rotate({12.f, 0.f, 0.f})
            .Move({0.f, 0.46f, 0.36f})
            .Rotate(turn)
            .Paint(metal.Face);
        crown.Sphere(0.085f).Move({0.f, 0.7f, 0.41f}).Rotate(turn).Paint(metal.Face);
        crown.Sphere(0.075f).Move({0.f, 0.16f, BandRadius + 0.01f}).Rotate(turn).Paint(metal.Jewel);
    }
    crown.All().Rotate({-90.f, 0.f, 0.f});
    return crown.Build("Crown");
}

// Each key is a time and a value. `Crown_Idle` hides the model by scale alone, so the node can
// stay active. Switching `Enabled` off leads from the entry to the exit, which runs on into idle.
AnimatorController CrownAnimations() {
    const AnimationClip hidden{.tracks = {Animate::Scale(ModelNode, AnimationCurve::Constant(0.f))}};
    // The model drops from above, since up is -z, overshoots to 1.35 and settles by 0.4. The spin
    // of 216 degrees is three steps of 72, so the five points start and end in matching places.
    const AnimationClip appear{.tracks = {Animate::Scale(ModelNode, {{0.f, 0.f}, {0.22f, 1.35f}, {0.4f, 1.f}}),
                                          Animate::MoveZ(ModelNode, {{0.f, -1.2f}, {0.3f, 0.f}}),
                                          Animate::RotateZ(ModelNode, {{0.f, -216.f}, {0.4f, 0.f}})}};
    const AnimationClip disappear{.tracks = {Animate::Scale(ModelNode, {{0.f, 1.f}, {0.08f, 1.2f}, {0.3f, 0.f}}),
                                             Animate::MoveZ(ModelNode, {{0.f, 0.f}, {0.3f, -0.9f}})}};
    // `CrownView` plays the first two states by name and sets `Enabled` by name, so a rename here
    // must be made there as well.
    return {.states = {{.name = "Crown_Idle", .clip = hidden},
                       {.name = "Crown_Appear", .when = {When::On("Enabled")}, .clip = appear},
                       {.name = "Crown_Disappear", .next = "Crown_Idle", .clip = disappear}},
            .transitions = {{.from = "Crown_Appear", .to = "Crown_Disappear", .when = {When::Off("Enabled")}}}};
}

struct CrownParts {
    // One mesh is listed for each rank, so a change to `RankCount` needs a change here.
    std::array<Ref<Mesh>, CrownView::RankCount> Meshes{BuildCrownMesh(Metals[0]), BuildCrownMesh(Metals[1]),
                                                       BuildCrownMesh(Metals[2])};
    std::shared_ptr<const AnimatorController> Controller = std::make_shared<AnimatorController>(CrownAnimations());
};

// Does not play on enable, because `SetShown` decides when a burst is due. A count above 16 would
// run into the particle limit.
ParticleEffect Burst(std::string sprite, float count) {
    return {.sprite = std::move(sprite),
            .playOnEnable = false,
            .maxParticles = 16,
            .bursts = {{count}},
            .shape = ParticleShape::Ring(0.3f),
            .lifetime = {0.35f, 0.55f},
            .speed = {2.5f, 4.f},
            .size = {0.35f, 0.6f},
            .color = Sparkle,
            .drag = 3.f,
            .sizeOverLife = OverLife::Pop()};
}

// At 2.5 a second, each living 0.6 seconds, about 1.5 glints are alive on average, well under the
// limit of 4. They drift toward -z, which is up.
ParticleEffect Glints() {
    return {.sprite = "particles/spark",
            .loop = true,
            .playOnEnable = false,
            .maxParticles = 4,
            .rateOverTime = 2.5f,
            .shape = ParticleShape::Ring(0.5f),
            .lifetime = 0.6f,
            .size = {0.35f, 0.55f},
            .color = Sparkle,
            .velocity = {0.f, 0.f, -1.2f},
            .sizeOverLife = OverLife::Pop()};
}

} // namespace

Ref<CrownView> CrownView::Build(Node& parent) {
    const CrownParts& parts = Engine::UntilShutdown<CrownParts>();
    Draft root(parent, "Crown");
    auto& crown = root->Add<CrownView>();
    crown._renderer = MeshRenderer::Build(root->CreateChild(ModelNode), parts.Meshes.front());
    crown._animator = root->Add<Animator>(parts.Controller);
    crown._appearanceFx = ParticleSystem::Build(root, "Appearance", Burst("particles/star", 10.f));
    crown._disappearanceFx = ParticleSystem::Build(root, "Disappearance", Burst("particles/puff", 6.f));
    crown._idleFx = ParticleSystem::Build(root, "Idle", Glints());
    // Waking comes last because `OnEnable` uses the animator and the idle effect through the
    // handles set above.
    return root.Wake(crown);
}

void CrownView::ShowRank(int rank) {
    // The new rank is stored even while the crown is hidden, but only a visible one replays its
    // entry.
    if (std::exchange(_crownRank, rank) != rank && _isShown) {
        // A promotion pops like a new crown.
        _animator->Play("Crown_Appear");
    }
    // Rank 1 picks the second mesh, while -1 or 3 falls back to the first.
    _renderer->SetMesh(Engine::UntilShutdown<CrownParts>().Meshes[IsRanked(rank) ? rank : 0]);
}

} // namespace Corvel
