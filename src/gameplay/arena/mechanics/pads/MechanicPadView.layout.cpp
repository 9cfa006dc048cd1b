/*
 * Assembles a whole pad under the view's own node: the model, an arrow over it, two particle
 * systems, an animator, a trigger and the pad component. The arrow's mesh and the animations are
 * made once and shared between pads. The animation tracks find their nodes by path, so the names
 * given in BuildPad have to match those in Animations.
 */
#include "gameplay/arena/mechanics/pads/MechanicPadView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"

#include <array>

namespace Corvel {

namespace {

constexpr float TriggerRadius = 1.8f;
/// Stands a model that was built along y on the arena.
constexpr Vector3 Upright{-90.f, 0.f, 0.f};
/// Just clear of the pad on the screen, and turned to the camera.
constexpr Vector3 ArrowPosition{0.f, 3.f, -4.f};
constexpr Vector3 ArrowTilt{-28.f, 0.f, 0.f};
/// Round the pad's node, all that its animations move: the arrow over it, and the body as it breathes.
constexpr float AnimatedReach = 8.f;

Ref<Mesh> ArrowMesh() {
    // The outline starts at the tip, at y -0.9, so the arrow points down. The head is 1.9 wide and
    // the shaft 0.76.
    constexpr std::array<Vector2, 7> Outline{{{0.f, -0.9f},
                                              {0.95f, 0.15f},
                                              {0.38f, 0.15f},
                                              {0.38f, 0.95f},
                                              {-0.38f, 0.95f},
                                              {-0.38f, 0.15f},
                                              {-0.95f, 0.15f}}};
    MeshBuilder arrow;
    arrow.Slab(Outline, 0.3f, 0.1f).Paint(Color::Hex(0x4FD167));
    // The same outline, enlarged and set back by 0.2, shows as a dark rim round the green arrow.
    arrow.Slab(Outline, 0.1f).Scale({1.36f, 1.26f, 1.f}).Move({0.f, -0.03f, 0.2f}).Paint(Color::Hex(0x232A4D));
    return arrow.Build("PadArrow");
}

AnimatorController Animations() {
    // Both idle curves have keys at 0, 0.45 and 0.9 seconds and end on the value they start with,
    // so the loop has no jump and the arrow stays in step with the body.
    const AnimationCurve bob{{0.f, 0.f}, {0.45f, 0.7f}, {0.9f, 0.f}};
    const AnimationCurve breath{{0.f, 1.f}, {0.45f, 1.05f}, {0.9f, 1.f}};
    // Squashes the body to 0.45 of its height, overshoots to 1.6 and settles at 1 after 0.35
    // seconds.
    const AnimationCurve pump{{0.f, 1.f}, {0.06f, 0.45f}, {0.18f, 1.6f}, {0.35f, 1.f}};
    // The paths start at the pad's node, which carries the animator.
    return {.states = {{.name = "Idle",
                        .clip = {.loop = true,
                                 .tracks = {Animate::MoveY("Arrow", bob), Animate::Scale("Visuals/Body", breath)}}},
                       {.name = "Pump", .clip = {.tracks = {Animate::ScaleY("Visuals/Body", pump)}}}}};
}

struct SharedPadArt {
    Ref<Mesh> Arrow = ArrowMesh();
    std::shared_ptr<const AnimatorController> Controller = std::make_shared<AnimatorController>(Animations());
};

} // namespace

Node& MechanicPadView::BuildPad(GameplayMechanicsPadKind kind, const Ref<Mesh>& model, ParticleEffect idle,
                                ParticleEffect activation) {
    const SharedPadArt& shared = Engine::UntilShutdown<SharedPadArt>();
    Node& root = Owner();
    Node& visuals = root.CreateChild("Visuals");
    Node& body = MeshRenderer::Build(visuals, model)->Owner();
    // The clips know this node as "Visuals/Body". Under another name, the breath and the pump
    // would have no target.
    body.SetName("Body");
    body.SetLocalPosition(Axis::Forward * GroundDepth::Land);
    // Turning by -90 degrees about x takes the model's y to negative z, which is up in the arena.
    // Scaling the body along its own y therefore still changes its height.
    body.SetLocalEulerAngles(Upright);

    Node& arrow = MeshRenderer::Build(root, shared.Arrow)->Owner();
    arrow.SetName("Arrow");
    arrow.SetLocalPosition(ArrowPosition);
    arrow.SetLocalEulerAngles(ArrowTilt);

    // These settings win over whatever the caller passed in. Neither effect starts by itself,
    // because OnPlaced and PlayActivation decide when they play.
    idle.loop = true;
    idle.playOnEnable = false;
    activation.playOnEnable = false;
    _idleVfx = ParticleSystem::Build(root, "Idle", std::move(idle));
    _mainParticleSystem = ParticleSystem::Build(root, "Activation", std::move(activation));
    // This takes the renderers of both particle systems, so they have to be built first.
    _sortingLayerController = root.Add<VfxSortingLayerController>(
        std::vector<Handle<Renderer>>{_idleVfx->GetRenderer(), _mainParticleSystem->GetRenderer()});
    _animator = root.Add<Animator>(shared.Controller);
    _animator->SetRestsWhenDisabled(true);
    // Most pads of an arena are off the screen, and their animations only show.
    _animator->SetCullingDistance(AnimatedReach);

    auto& trigger = root.Add<CircleCollider>();
    trigger.SetRadius(TriggerRadius);
    trigger.SetTrigger(true);
    // Comes last, since it is handed the trigger, the visuals and the arrow, which must exist by
    // then.
    root.Add<GameplayMechanicsPad>(kind, GameplayMechanicsPad::Parts{*this, trigger, visuals, arrow});
    // The caller gets the body and not the pad's node, so that whatever it adds there is turned
    // and animated with the model.
    return body;
}

} // namespace Corvel
