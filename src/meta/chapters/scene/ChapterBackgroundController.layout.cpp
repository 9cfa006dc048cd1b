/*
 * Assembles the chapter's whole scene in code as one subtree far below the origin, with its
 * camera, road, stadium and prop compositions. Build creates the nodes, stores handles to them in
 * the controller's private fields and wakes the root last, once all of them are wired. The ground
 * mesh takes its heights from the controller's own Slope and SlopeNormal, so the surface and
 * whatever is placed by those functions share one bend. Compositions are kept as inactive nodes
 * that only describe props; the models themselves come from templates found by key, which
 * RegisterAssets makes known.
 */
#include "meta/chapters/scene/ChapterBackgroundController.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/scene/Template.h"
#include "meta/chapters/scene/ChapterSceneProps.h"
#include "meta/chapters/scene/PropMetadata.h"
#include "ui/kit/Theme.h"

#include <array>

namespace Corvel {

namespace {

namespace Tones = Kit::Tones;

/// Where no other camera looks: further down than the main camera reaches, and near enough to the origin that a
/// float still tells a face's decals from one another (their layers stand a few thousandths apart).
constexpr Vector3 ScenePosition{0.f, -3'000.f, 0.f};
// From 2.1 up and pitched 13 degrees down, the middle of the view meets level ground about 2.1 /
// tan(13°) = 9.1 ahead, at z near 7.5, well before the slope starts at 14.5.
constexpr Vector3 CameraPosition{0.f, 2.1f, -1.6f};
constexpr float CameraPitch = 13.f;
constexpr float FieldOfView = 52.f;
// Serves both as the camera's clear colour and as the sky's lower edge, so the sky quad ends
// without a visible seam. Change it in this one place.
constexpr Color Horizon = Color::Hex(0xC2E6FA);
constexpr Color SkyTop = Color::Hex(0x5CC8F2);
/// The ground reaches a little behind the camera and well past the bend.
constexpr float GroundNear = -6.f;
constexpr float GroundFar = 70.f;
constexpr float GroundHalfWidth = 40.f;
constexpr float GroundRow = 0.5f;
// Has to stay under GroundFar by more than the stadium's radius. At 52, with a rim reaching about
// 4.6, the stadium ends near 56.6 and still has ground beneath it.
constexpr float HorizonStadiumDepth = 52.f;
/// Props closer than this lose the tint of distance.
constexpr float NoTintDepth = 9.f;

/// One prop of a composition: its model, where it stands in its level, its size along the road and how it grows.
struct PropPlacement {
    // The template's name without ChapterSceneProps::PropPrefix. It must match a name registered
    // there; the compiler can't check it.
    std::string_view model;
    Vector3 position;
    float yaw = 0.f;
    float scale = 1.f;
    float depth = 0.8f;
    PropAnimation animation = PropAnimation::Standard;
};

using Composition = std::vector<PropPlacement>;

/// The levels of the road take these in turn. The road's lanes lie within a unit of the middle; the land reaches
/// about three to each side, and beyond it the sea.
std::vector<Composition> EarlyCompositions() {
    // Each z is measured from the start of a level and stays below PathDepthPerLevel, here from
    // 1.4 to 9.2 out of 10, so one level's props don't reach into the next level's stretch.
    return {
        {{"Palm", {-2.3f, 0.f, 1.5f}, 20.f, 1.1f},
         {"Bush", {2.0f, 0.f, 2.6f}, 0.f, 0.9f},
         {"Flowers", {-1.4f, 0.f, 4.4f}, 30.f, 1.f, 0.6f, PropAnimation::Flat},
         {"Rock", {2.6f, 0.f, 6.2f}, 70.f, 0.9f},
         {"Palm", {2.4f, 0.f, 8.6f}, -40.f, 1.2f},
         {"Buoy", {-4.6f, -0.05f, 7.5f}, 0.f, 1.f, 0.6f, PropAnimation::None}},
        {{"Umbrella", {-2.2f, 0.f, 1.8f}, 0.f, 1.f},
         {"Shell", {1.3f, 0.f, 3.2f}, 40.f, 1.f, 0.5f, PropAnimation::Flat},
         {"Palm", {2.5f, 0.f, 4.6f}, 100.f, 1.15f},
         {"Bush", {-2.6f, 0.f, 6.4f}, 0.f, 1.1f},
         {"Flowers", {1.6f, 0.f, 8.2f}, -20.f, 1.f, 0.6f, PropAnimation::Flat},
         {"Rock", {4.8f, -0.1f, 9.f}, 10.f, 1.3f}},
        {{"Hut", {-2.6f, 0.f, 2.2f}, 25.f, 1.f, 1.f},
         {"Palm", {-1.9f, 0.f, 4.5f}, -70.f, 1.05f},
         {"Bush", {2.3f, 0.f, 1.7f}, 0.f, 0.8f},
         {"Rock", {1.6f, 0.f, 5.6f}, 120.f, 0.6f},
         {"Umbrella", {2.4f, 0.f, 7.8f}, 0.f, 0.9f},
         {"Buoy", {4.9f, -0.05f, 4.f}, 0.f, 1.f, 0.6f, PropAnimation::None}},
        {{"Palm", {2.2f, 0.f, 1.4f}, 160.f, 1.2f},
         {"Flowers", {-1.5f, 0.f, 2.8f}, 0.f, 1.1f, 0.6f, PropAnimation::Flat},
         {"Bush", {-2.5f, 0.f, 5.2f}, 0.f, 1.f},
         {"Hut", {2.8f, 0.f, 6.6f}, -30.f, 0.9f, 1.f},
         {"Shell", {-1.2f, 0.f, 8.4f}, 80.f, 1.f, 0.5f, PropAnimation::Flat},
         {"Rock", {-4.7f, -0.1f, 9.2f}, 40.f, 1.2f}},
    };
}

/// The last levels before the stadium, decked out for it; the last one ends under an arch.
std::vector<Composition> LateCompositions() {
    // Entries with only a model and a position take the defaults of PropPlacement: no turn, full
    // size, depth 0.8 and the standard animation. The arch stands over the middle and spans about
    // 1.9 to each side, clear of the lanes.
    return {
        {{"FlagViolet", {-1.8f, 0.f, 1.5f}},
         {"FlagGold", {1.8f, 0.f, 3.5f}},
         {"Palm", {-2.6f, 0.f, 5.f}, 10.f, 1.1f},
         {"FlagViolet", {1.8f, 0.f, 6.5f}},
         {"FlagGold", {-1.8f, 0.f, 8.5f}},
         {"Bush", {2.7f, 0.f, 8.8f}, 0.f, 0.9f}},
        {{"FlagGold", {-1.8f, 0.f, 1.5f}},
         {"FlagViolet", {1.8f, 0.f, 1.5f}},
         {"FlagGold", {-1.8f, 0.f, 5.f}},
         {"FlagViolet", {1.8f, 0.f, 5.f}},
         {"Arch", {0.f, 0.f, 8.f}, 0.f, 1.f, 0.4f}},
    };
}

// Turns the tables into nodes: the transform carries a prop's position, yaw and scale, while
// PropMetadata carries its asset key, depth and animation. The handles come back in table order,
// and the nodes they point to belong to the parent. An empty table gives an empty vector.
std::vector<Handle<CompositionMetadata>> BuildCompositions(Node& parent, std::string name,
                                                           const std::vector<Composition>& compositions) {
    Node& holder = parent.CreateChild(std::move(name));
    std::vector<Handle<CompositionMetadata>> built;
    for (std::size_t i = 0; i < compositions.size(); ++i) {
        Node& node = holder.CreateChild("Composition" + std::to_string(i));
        auto& composition = node.Add<CompositionMetadata>();
        for (const PropPlacement& placement : compositions[i]) {
            Node& prop = node.CreateChild(std::string(placement.model));
            prop.SetLocalPosition(placement.position);
            prop.SetLocalEulerAngles({0.f, placement.yaw, 0.f});
            prop.SetLocalScale(placement.scale);
            // The key is built as in RegisterProp, so "Palm" becomes "ChapterProps/Palm" on both
            // sides.
            composition.AddChild(
                prop.Add<PropMetadata>(std::string(ChapterSceneProps::PropPrefix) + std::string(placement.model),
                                       placement.depth, placement.animation));
        }
        built.emplace_back(composition);
    }
    return built;
}

/// Flat where the road runs level, bent down past the slope's start; its uv is (across, along) in road units.
Ref<Mesh> GroundMesh() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // (70 + 6) / 0.5 + 1 gives 153 rows, and the extra one closes the far edge at exactly 70.
    const int rows = static_cast<int>((GroundFar - GroundNear) / GroundRow) + 1;
    for (int row = 0; row < rows; ++row) {
        const float z = GroundNear + GroundRow * static_cast<float>(row);
        const float y = ChapterBackgroundController::Slope(z);
        // The height changes only along z, so three vertices across are enough for any width,
        // while the bend needs the close rows.
        for (const float x : {-GroundHalfWidth, 0.f, GroundHalfWidth}) {
            vertices.push_back({{x, y, z}, ChapterBackgroundController::SlopeNormal(z), {255, 255, 255, 255}, {x, z}});
        }
        // The first row has no row behind it to join with.
        if (row == 0) {
            continue;
        }
        // Index of the leftmost vertex in the previous row. For row 1 it is 0, so the first quad
        // has corners 0, 1, 3 and 4 and yields the triangles 0, 3, 1 and 1, 3, 4. The 3 here and
        // in c must equal the number of x values above.
        const auto first = static_cast<std::uint32_t>((row - 1) * 3);
        for (std::uint32_t column = 0; column < 2; ++column) {
            const std::uint32_t a = first + column;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + 3;
            const std::uint32_t d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    auto mesh = MakeRef<Mesh>("ChapterGround");
    mesh->Set(vertices, indices);
    return mesh;
}

// A quad whose colour runs from Horizon at the bottom to SkyTop by its vertex colours alone. It
// starts at -0.2 rather than 0, so that once scaled it reaches below the middle of the view.
Ref<Mesh> SkyMesh() {
    const Color32 top(SkyTop);
    const Color32 low(Horizon);
    const std::array<MeshVertex, 4> vertices{{
        {{-1.f, -0.2f, 0.f}, {0.f, 0.f, -1.f}, low, {0.f, 0.f}},
        {{1.f, -0.2f, 0.f}, {0.f, 0.f, -1.f}, low, {1.f, 0.f}},
        {{-1.f, 1.f, 0.f}, {0.f, 0.f, -1.f}, top, {0.f, 1.f}},
        {{1.f, 1.f, 0.f}, {0.f, 0.f, -1.f}, top, {1.f, 1.f}},
    }};
    const std::array<std::uint32_t, 6> indices{0, 2, 1, 1, 2, 3};
    auto mesh = MakeRef<Mesh>("ChapterSky");
    mesh->Set(vertices, indices);
    return mesh;
}

ParticleEffect Confetti() {
    return {.sprite = "particles/confetti",
            .bursts = {{60}},
            .shape = ParticleShape::Sphere(0.6f),
            .lifetime = {1.2f, 2.f},
            .speed = {4.f, 8.f},
            .size = {0.12f, 0.22f},
            .rotation = {0.f, 360.f},
            .color = ParticleColor::OneOf(
                {Tones::Pink.face, Tones::Reward.face, Tones::Mint.face, Tones::Special.face, Tones::Neutral.face}),
            .gravity = {0.f, -6.f, 0.f},
            .drag = 1.5f,
            .tumble = {200.f, 500.f}};
}

} // namespace

// Works on a draft, so the controller is woken only after its fields are filled. Keep new nodes
// and assignments ahead of the final Wake.
Ref<ChapterBackgroundController> ChapterBackgroundController::Build(Node& parent) {
    Draft root(parent, "ChapterBackground");
    root->SetPosition(ScenePosition);
    root->SetLayer(SceneElement::SceneElementsLayer);
    auto& controller = root->Add<ChapterBackgroundController>();

    Node& eye = root->CreateChild("Camera");
    eye.SetLocalPosition(CameraPosition);
    eye.SetLocalEulerAngles({CameraPitch, 0.f, 0.f});
    auto& camera = eye.Add<Camera>();
    camera.SetFieldOfView(FieldOfView);
    camera.SetClipPlanes(0.3f, 200.f);
    camera.SetClearMode(CameraClear::SolidColor);
    camera.SetBackgroundColor(Horizon);
    camera.SetCullingMask(LayerBit(SceneElement::SceneElementsLayer));
    // Starts off, so building the scene doesn't draw it; the camera has to be enabled first.
    camera.SetEnabled(false);
    controller._backgroundCamera = camera;

    Node& sky = eye.CreateChild("Sky");
    // Parented to the camera, so it keeps its place in the view. At 150 it lies inside the far
    // plane of 200, and the scale stretches it from 22 below the view's axis to 110 above it.
    sky.SetLocalPosition({0.f, 0.f, 150.f});
    sky.SetLocalScale({220.f, 110.f, 1.f});
    MeshRenderer::Build(sky, SkyMesh(), Material::Shared("unlit"));

    Node& path = root->CreateChild("Path");
    controller._pathRoot = path;
    // An instance of its own, held by the controller, so that properties set on it concern the
    // ground alone.
    controller._groundMaterial = Material::Create("chapter-ground");
    controller._groundMaterial->SetCull(CullMode::Off);
    MeshRenderer::Build(path.CreateChild("Ground"), GroundMesh(), controller._groundMaterial);
    controller._rewardsLayer = path.CreateChild("Rewards");
    controller._propsLayer = path.CreateChild("Props");
    Node& horizon = path.CreateChild("HorizonStadium");
    // Lowered by the slope at its depth, as the ground there is, then raised by half a unit. The
    // stored handle is this outer node; the model hangs below it with its own transform.
    horizon.SetLocalPosition({0.f, Slope(HorizonStadiumDepth) + 0.5f, HorizonStadiumDepth});
    ChapterSceneProps::BuildHorizonStadium(horizon);
    controller._horizonStadiumImage = horizon;

    // A child of the root and not of the path, so confetti doesn't depend on the path being
    // active.
    Node& finish = root->CreateChild("FinishParticles", /*active=*/false);
    finish.SetLocalPosition({0.f, 1.6f, 5.f});
    controller._finishParticles = finish.Add<ParticleSystem>(Confetti());

    Node& stadium = root->CreateChild("Stadium", /*active=*/false);
    controller._innerStadiumRoot = stadium;
    controller._stadiumBackgroundContainer = stadium.CreateChild("Backdrop");
    Node& field = stadium.CreateChild("Field");
    MeshBuilder lawn;
    lawn.Cylinder(9.f, 0.05f).Move({0.f, -1.2f, 5.f}).Paint(Tones::Go.face);
    MeshRenderer::Build(field, lawn.Build("StadiumField"), Material::Shared("chapter-prop"));
    controller._stadiumBackdrop = {field};
    // Only the key is stored here; the backdrop isn't instantiated during Build.
    controller._stadiumBackgroundPrefab = AssetReference(std::string(ChapterSceneProps::StadiumBackdropKey));

    // Separate from the shared "chapter-prop" material, because the keyword and the threshold
    // would otherwise apply to all the props drawn with it.
    controller._noTintMaterial = Material::Create("chapter-prop");
    controller._noTintMaterial->EnableKeyword("NO_TINT");
    controller._noTintMaterial->SetFloat(DepthTintLowZ, NoTintDepth);
    controller._noTintSpriteMaterial = Material::Create("chapter-sprite");
    controller._noTintSpriteMaterial->EnableKeyword("NO_TINT");
    controller._ecoMaterial = Material::Shared("chapter-sprite");

    // Inactive, since these nodes are data to read placements from and are never meant to appear
    // themselves.
    Node& compositions = root->CreateChild("Compositions", /*active=*/false);
    controller._earlyEnvironments = BuildCompositions(compositions, "Early", EarlyCompositions());
    controller._lateEnvironments = BuildCompositions(compositions, "Late", LateCompositions());
    // Runs after all children exist, because the camera's mask admits this layer alone. Nodes
    // created later aren't covered by this call and need the layer set on them.
    root->SetLayerRecursively(SceneElement::SceneElementsLayer);
    return root.Wake(controller);
}

void ChapterBackgroundController::RegisterAssets() {
    // Needed before a prop or the backdrop is loaded by key. The stadium on the horizon is built
    // directly and doesn't depend on it.
    ChapterSceneProps::Register();
}

} // namespace Corvel
