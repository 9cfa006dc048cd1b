/*
 * Assembles a character's node tree and wires the view to it. `Build` nests softbody, facing,
 * stand and body, so that the spring, the turn to the camera, the change of axes and the clips
 * each work on a node of their own. The levels of detail and the spring chain are handed the same
 * spine. Handles are stored in the view along the way, and the draft is woken last, when they are
 * set.
 */
#include "skins/view/SkinView.h"

#include "engine/animation/Animator.h"
#include "engine/data/Enum.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/characters/SkinAnimationListener.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxSource.h"
#include "skins/generator/CharacterMeshes.h"
#include "skins/model/SkinColors.h"
#include "skins/view/CameraFacing.h"
#include "skins/view/CharacterBody.h"
#include "skins/view/CharacterClips.h"

namespace Corvel {

namespace {

/// The middle of the body: leaning about it keeps the character on the ground.
constexpr float PivotHeight = 0.68f;
constexpr float SpineLength = 1.6f;
constexpr float CrownSink = 0.08f;

constexpr SpringSettings ScreenSpring{
    .damping = 0.22f, .elasticity = 0.2f, .stiffness = 0.6f, .tip = {0.f, SpineLength, 0.f}};
/// At a match's speeds the body would lie flat if it felt all of its travel.
constexpr SpringSettings GameplaySpring{.damping = 0.2f, .elasticity = 0.24f, .stiffness = 0.6f, .inert = 0.55f};

// Only High starts active, so the levels do not overlap on screen before the controller takes
// over.
std::vector<SkinLOD> BuildLevels(Node& body, const Ref<CharacterMeshes>& meshes, Node& spine) {
    std::vector<SkinLOD> levels;
    for (const SkinLODType level : {SkinLODType::High, SkinLODType::Medium, SkinLODType::Low}) {
        Node& node = body.CreateChild(std::string(Enum::Name(level)), /*active=*/level == SkinLODType::High);
        node.Add<MeshRenderer>().SetMaterial(Material::Shared("character"));
        node.Add<CharacterBody>(meshes, level, spine);
        levels.push_back({level, node});
    }
    return levels;
}

Handle<ParticleSystem> BuildSparkle(Node& parent, const CharacterStyle& style) {
    // At 4 a second and at most 1 s of life, about four sparkles live at once, under the cap of 8.
    // The velocity along -z carries them up the character.
    return ParticleSystem::Build(parent, "Sparkle",
                                 {.sprite = style.Sparkle,
                                  .loop = true,
                                  .maxParticles = 8,
                                  .rateOverTime = 4.f,
                                  .shape = ParticleShape::Ring(0.95f),
                                  .lifetime = {0.6f, 1.f},
                                  .size = {0.24f, 0.4f},
                                  .color = PaintTint(style.Accent, 0.25f),
                                  .velocity = {0.f, 0.f, -0.9f},
                                  .spin = {-90.f, 90.f},
                                  .sizeOverLife = OverLife::Pop()});
}

} // namespace

// The right factor acts first: the half turn about z sends the face from +y to -y and leaves up at
// -z. The quarter turn about x then takes up to +y and the face to -z.
Quaternion SkinView::UprightRotation() {
    return AngleAxis(90.f, Axis::Right) * AngleAxis(180.f, Axis::Forward);
}

Ref<SkinView> SkinView::Build(Node& parent, const Ref<CharacterMeshes>& meshes) {
    const CharacterStyle& style = meshes->Style();
    Draft root(parent, style.Name);
    auto& view = root->Add<SkinView>();

    Node& softbody = root->CreateChild("Softbody");
    Node& facing = softbody.CreateChild("Facing");
    facing.SetLocalPosition(Axis::Back * PivotHeight);
    view._facing = facing.Add<CameraFacing>(*root);
    view._facing->SetEnabled(false);

    // Below here y is up and the face is toward -z, as in the recipes.
    Node& stand = facing.CreateChild("Stand");
    // Takes back the offset of `Facing`: -0.68 + 0.68 puts the feet at z = 0 again, so the two
    // must change together.
    stand.SetLocalPosition(Axis::Forward * PivotHeight);
    stand.SetLocalRotation(Inverse(UprightRotation()));
    Node& body = stand.CreateChild("Body");
    Node& spine = stand.CreateChild("Spine");
    view._softbodySkin = softbody.Add<SpringChain>(spine, ScreenSpring);
    // Only stored here; the chain itself starts with the screen settings.
    view._gameplaySpring = GameplaySpring;
    view._skinLODController = root->Add<SkinLODController>(SkinLODType::High, BuildLevels(body, meshes, spine), spine);

    view._crownContainer = body.CreateChild("Crown");
    view._crownContainer->SetLocalPosition(Axis::Up * (meshes->CrownHeight() - CrownSink));
    // Cancels the inverse rotation of `Stand`, so what is worn on the head can be built in the
    // view's own axes.
    view._crownContainer->SetLocalRotation(UprightRotation());

    view._characterAnimatorController = root->Add<CharacterAnimatorController>(
        body.Add<Animator>(), CharacterClips::BaseController(), CharacterClips::For(style));
    body.Add<SkinAnimationListener>(view, view._characterAnimatorController);

    if (!style.Sparkle.empty()) {
        // Hung on `Facing` rather than `Body`, the sparkles are not moved by the body's clips.
        view._cosmeticVFX.push_back(BuildSparkle(facing, style));
    }
    if (!style.UniqueVfx.empty()) {
        view._uniqueVfx =
            root->Add<UniqueCharacterVfxSource>(view, UniqueCharacterVfxSlot{style.UniqueVfx, softbody, *root});
    }
    return root.Wake(view);
}

} // namespace Corvel
