/*
 * Models the road's props and the stadium from simple solids, painted by vertex colour so that
 * they can share one material. Each prop function returns a MeshBuilder with its foot near y = 0
 * and its middle near the origin. Register wraps these functions in templates, and a template
 * builds the mesh and puts it under a fresh root node when it is instantiated. One Stadium
 * function serves both the horizon and the backdrop, differing in radius and in the number of
 * spectators and flags.
 */
#include "meta/chapters/scene/ChapterSceneProps.h"

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/scene/Node.h"
#include "ui/kit/Theme.h"

#include <array>
#include <functional>

namespace Corvel {

namespace {

namespace Tones = Kit::Tones;

// Tones for wood, stone and sand, used next to the theme's own palette.
constexpr Color Trunk = Color::Hex(0xB98B5E);
constexpr Color TrunkDark = Color::Hex(0x8F6743);
constexpr Color Stone = Color::Hex(0xA9B2CE);
constexpr Color StoneDark = Color::Hex(0x747E9F);
constexpr Color Sand = Color::Hex(0xF1E4C4);

/// One material for every prop, so that neighbours draw together.
const Ref<Material>& SharedPropMaterial() {
    return Material::Shared("chapter-prop");
}

// The name is moved into the node, so the mesh has to take its name from node.Name(). The parent
// owns the returned node.
Node& Model(Node& parent, std::string name, const MeshBuilder& model) {
    Node& node = parent.CreateChild(std::move(name));
    MeshRenderer::Build(node, model.Build(node.Name()), SharedPropMaterial());
    return node;
}

MeshBuilder Palm() {
    MeshBuilder model;
    model.Segments(10);
    // Five tapering pieces, 0.36 tall but only 0.32 apart, overlap by 0.04 and leave no gaps. Each
    // shifts 0.03 sideways, so the trunk leans: the last has a radius of 0.062 and stands at x =
    // 0.12.
    for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i);
        model.Cylinder(0.11f - 0.012f * t, 0.36f, 0.05f)
            .Move({0.03f * t, 0.18f + 0.32f * t, 0.f})
            .Paint(i % 2 ? Trunk : TrunkDark);
    }
    // The order of steps matters: a leaf is flattened, tilted, moved out to the crown's edge, and
    // only then turned about the vertical axis, which spreads six leaves 60 degrees apart. The
    // last move brings the crown over the leaning trunk's top.
    for (int i = 0; i < 6; ++i) {
        const float angle = 60.f * static_cast<float>(i);
        model.Capsule(0.12f, 0.95f)
            .Scale({1.f, 1.f, 0.35f})
            .Rotate({0.f, 0.f, 70.f})
            .Move({0.42f, 1.68f, 0.f})
            .Rotate({0.f, angle, 0.f})
            .Move({0.15f, 0.f, 0.f})
            .Paint(i % 2 ? Tones::Go.face : Tones::Go.shade);
    }
    model.Sphere(0.09f).Move({0.2f, 1.64f, 0.1f}).Paint(Trunk);
    model.Sphere(0.09f).Move({0.08f, 1.62f, -0.08f}).Paint(TrunkDark);
    return model;
}

MeshBuilder Bush() {
    MeshBuilder model;
    model.Segments(12);
    // The three balls dip slightly below zero, this one to 0.3 - 0.42 * 0.8 = -0.036, so no gap
    // shows between bush and ground.
    model.Sphere(0.42f).Scale({1.f, 0.8f, 1.f}).Move({0.f, 0.3f, 0.f}).Paint(Tones::Go.shade, Tones::Go.face);
    model.Sphere(0.3f).Scale({1.f, 0.8f, 1.f}).Move({0.38f, 0.22f, 0.05f}).Paint(Tones::Go.shade, Tones::Go.face);
    model.Sphere(0.28f).Scale({1.f, 0.8f, 1.f}).Move({-0.36f, 0.2f, -0.04f}).Paint(Tones::Go.shade, Tones::Go.face);
    // The blossoms sit at negative z, the side turned to a camera looking up the road. The
    // compositions leave bushes unturned, which keeps them in sight.
    model.Sphere(0.07f).Move({0.1f, 0.6f, -0.3f}).Paint(Tones::Pink.face);
    model.Sphere(0.07f).Move({-0.28f, 0.4f, -0.25f}).Paint(Tones::Pink.face);
    return model;
}

MeshBuilder Rock() {
    MeshBuilder model;
    model.Segments(10);
    // Sunk about 0.1 into the ground, so the stone looks embedded rather than balanced on a curve.
    model.Sphere(0.45f).Scale({1.2f, 0.7f, 1.f}).Move({0.f, 0.22f, 0.f}).Paint(StoneDark, Stone);
    model.Sphere(0.26f).Scale({1.1f, 0.8f, 1.f}).Move({0.45f, 0.14f, -0.1f}).Paint(StoneDark, Stone);
    return model;
}

MeshBuilder Hut() {
    MeshBuilder model;
    model.Segments(12);
    model.RoundedBox({1.f, 0.7f, 0.9f}, 0.08f).Move({0.f, 0.35f, 0.f}).Paint(Sand, Kit::Tones::Land.face);
    // With a height of 0.7 and its middle at 1.05, the roof starts at 0.7, right on top of the
    // walls. Its radius of 0.85 leaves eaves beyond their half width of 0.5.
    model.Cone(0.85f, 0.f, 0.7f, 0.05f).Move({0.f, 1.05f, 0.f}).Paint(Tones::Danger.shade, Tones::Danger.face);
    // The front wall is at z = -0.45; the door and the window are centred just before it and stand
    // out by 0.035, which keeps their faces from flickering against the wall.
    model.RoundedBox({0.3f, 0.42f, 0.05f}, 0.04f).Move({0.f, 0.21f, -0.46f}).Paint(TrunkDark);
    model.RoundedBox({0.2f, 0.2f, 0.05f}, 0.04f).Move({0.3f, 0.45f, -0.46f}).Paint(Tones::Neutral.face);
    return model;
}

MeshBuilder Umbrella() {
    MeshBuilder model;
    model.Segments(16);
    model.Cylinder(0.035f, 1.3f).Move({0.f, 0.65f, 0.f}).Paint(Colors::White);
    // Stripes of 45 degrees (0.7854 radians) round the pole. The offset of 8 keeps the index
    // positive, between 4 and 12: an angle of 0.4 gives 8 and white, -0.4 gives 7 and pink.
    model.Cone(0.75f, 0.f, 0.32f, 0.04f).Move({0.f, 1.3f, 0.f}).Paint([](Vector3 p) {
        const float angle = std::atan2(p.z, p.x);
        return static_cast<int>(std::floor(angle / 0.7854f + 8.f)) % 2 ? Tones::Pink.face : Colors::White;
    });
    model.RoundedBox({0.5f, 0.06f, 0.9f}, 0.03f).Move({0.55f, 0.05f, 0.1f}).Paint(Tones::Mint.face);
    return model;
}

MeshBuilder Flowers() {
    MeshBuilder model;
    model.Segments(8);
    const Color petals[] = {Tones::Pink.face, Tones::Reward.face, Tones::Special.face, Colors::White};
    // Steps of 1.3 radians put the last flower at 5.2, short of a full turn, so none lands on
    // another. There are four petal colours, so the fifth flower takes the first one again.
    for (int i = 0; i < 5; ++i) {
        const float angle = 1.3f * static_cast<float>(i);
        const Vector3 at{0.35f * std::cos(angle), 0.f, 0.3f * std::sin(angle)};
        model.Cylinder(0.02f, 0.3f).Move(at + Vector3(0.f, 0.15f, 0.f)).Paint(Tones::Go.shade);
        model.Sphere(0.1f).Scale({1.f, 0.6f, 1.f}).Move(at + Vector3(0.f, 0.32f, 0.f)).Paint(petals[i % 4]);
    }
    return model;
}

MeshBuilder Buoy() {
    MeshBuilder model;
    model.Segments(14);
    // The ring is upright as built, so it is laid flat first; the stripes then run round it by the
    // angle in x and z, eight of them as on the umbrella.
    model.Torus(0.32f, 0.11f).Rotate({90.f, 0.f, 0.f}).Move({0.f, 0.1f, 0.f}).Paint([](Vector3 p) {
        return static_cast<int>(std::floor(std::atan2(p.z, p.x) / 0.7854f + 8.f)) % 2 ? Tones::Danger.face
                                                                                      : Colors::White;
    });
    return model;
}

MeshBuilder Shell() {
    MeshBuilder model;
    model.Segments(10);
    model.Sphere(0.22f).Scale({1.f, 0.5f, 0.8f}).Move({0.f, 0.08f, 0.f}).Paint(Tones::Pink.shade, Tones::Pink.face);
    model.Sphere(0.14f)
        .Scale({1.f, 0.6f, 1.f})
        .Move({0.35f, 0.06f, 0.2f})
        .Paint(Tones::Reward.shade, Tones::Reward.face);
    return model;
}

// Pole from 0 to 1.9 with a ball on its tip. The cloth starts at x = 0.02, inside the pole's
// radius of 0.04, so the two join without a gap.
MeshBuilder Flag(const Kit::Tone& tone) {
    MeshBuilder model;
    model.Segments(10);
    model.Cylinder(0.04f, 1.9f).Move({0.f, 0.95f, 0.f}).Paint(Colors::White);
    model.RoundedBox({0.6f, 0.38f, 0.04f}, 0.03f).Move({0.32f, 1.66f, 0.f}).Paint(tone.shade, tone.face);
    model.Sphere(0.07f).Move({0.f, 1.93f, 0.f}).Paint(Tones::Reward.face);
    return model;
}

MeshBuilder Arch() {
    MeshBuilder model;
    model.Segments(20);
    // Half a ring, its ends at ground level. The bands are cut by x and not along the curve, each
    // about 0.45 wide, so they look longer near the feet. Adding 2 keeps the value positive, as
    // the arch reaches only to -1.86.
    model.Torus(1.7f, 0.16f, 180.f).Rotate({0.f, 0.f, 0.f}).Paint([](Vector3 p) {
        return static_cast<int>(std::floor((p.x + 2.f) * 2.2f)) % 2 ? Tones::Special.face : Tones::Pink.face;
    });
    return model;
}

constexpr int StadiumTiers = 4;

/// The crowd sits on the inner slope of the stands, tier over tier.
void AddStadiumCrowd(MeshBuilder& model, float radius, float height, int perTier) {
    const std::array crowd{Tones::Reward.face, Tones::Pink.face, Tones::Mint.face, Colors::White, Tones::Neutral.face};
    model.Segments(8);
    for (int tier = 0; tier < StadiumTiers; ++tier) {
        // The middle of the tier as a share of the slope: 0.125, 0.375, 0.625 and 0.875. The
        // height and radius below follow the inner line of the Lathe profile in Stadium, so change
        // them together.
        const float t = (static_cast<float>(tier) + 0.5f) / StadiumTiers;
        const float y = height * (0.3f + 0.65f * t);
        const float r = radius * (0.82f + 0.17f * t);
        for (int i = 0; i < perTier; ++i) {
            // Odd tiers shift by half a seat, so spectators look between the heads in front. With
            // 64 seats that is 2.8 of 5.6 degrees.
            const float angle = 360.f / static_cast<float>(perTier) * (static_cast<float>(i) + 0.5f * (tier % 2));
            model.Sphere(radius * 0.018f)
                .Scale({1.f, 1.3f, 1.f})
                .Move({r, y, 0.f})
                .Rotate({0.f, angle, 0.f})
                .Paint(crowd[static_cast<std::size_t>((i * 7 + tier * 3) % static_cast<int>(crowd.size()))]);
        }
    }
}

void AddStadiumFlags(MeshBuilder& model, float radius, float height, int flags) {
    model.Segments(10);
    for (int i = 0; i < flags; ++i) {
        const float angle = 360.f / static_cast<float>(flags) * static_cast<float>(i);
        // A pole half the stands' height, centred at 1.25 of it, has its foot exactly on the rim.
        // It is moved out first and then turned, which carries it round the bowl.
        model.Cylinder(radius * 0.012f, height * 0.5f)
            .Move({radius * 1.01f, height * 1.25f, 0.f})
            .Rotate({0.f, angle, 0.f})
            .Paint(Colors::White);
        model.RoundedBox({radius * 0.09f, height * 0.12f, radius * 0.01f}, 0.01f)
            .Move({radius * 1.01f, height * 1.42f, radius * 0.05f})
            .Rotate({0.f, angle, 0.f})
            .Paint(i % 3 == 0 ? Tones::Reward.face : (i % 3 == 1 ? Tones::Pink.face : Tones::Mint.face));
    }
}

/// The stadium: a bowl of stands round a green field, full of a colourful crowd, its rim hung with flags.
MeshBuilder Stadium(float radius, bool inside) {
    MeshBuilder model;
    model.Segments(40);
    // Almost all sizes follow from the radius: 9 gives stands 3.15 high, 4.5 gives 1.575.
    const float height = radius * 0.35f;
    model
        .Lathe({{radius * 0.78f, 0.f},
                {radius, height * 0.25f},
                {radius * 1.02f, height},
                {radius * 0.98f, height},
                {radius * 0.82f, height * 0.3f},
                {radius * 0.7f, height * 0.05f}})
        .Paint([height](Vector3 p) {
            // Two stripes per tier, eight in all. With a height of 3.15, a point at 1.0 gives 2
            // and the darker shade.
            const int tier = static_cast<int>(p.y / height * StadiumTiers * 2.f);
            return tier % 2 ? Tones::Special.face : Tones::Special.shade;
        });
    // Wider than the stands' inner foot at 0.7 of the radius, so the field's edge is hidden
    // beneath them.
    model.Cylinder(radius * 0.74f, 0.05f).Move({0.f, 0.02f, 0.f}).Paint(Tones::Go.face);
    // The markings lie slightly above the field's top at 0.045, or they would flicker against it.
    model.RoundedBox({radius * 0.02f, 0.02f, radius * 0.9f}, 0.005f).Move({0.f, 0.06f, 0.f}).Paint(Colors::White);
    model.Torus(radius * 0.16f, radius * 0.01f).Rotate({90.f, 0.f, 0.f}).Move({0.f, 0.06f, 0.f}).Paint(Colors::White);
    // Four tiers make 256 spectators for the near view and 112 for the far one, where fewer are
    // enough.
    AddStadiumCrowd(model, radius, height, inside ? 64 : 28);
    AddStadiumFlags(model, radius, height, inside ? 16 : 10);
    return model;
}

void RegisterProp(std::string_view name, std::function<MeshBuilder()> build) {
    // The closure keeps its own copy of the name, because the view passed in need not outlive this
    // call. The mesh is built anew on each run of the template.
    Assets::RegisterTemplate(std::string(ChapterSceneProps::PropPrefix) + std::string(name),
                             [name = std::string(name), build = std::move(build)](Node& parent) -> Ref<Object> {
                                 // The prop's own node grows out of the ground; the model is its child.
                                 Node& root = parent.CreateChild(name);
                                 Model(root, "Model", build());
                                 return Ref<Node>(&root);
                             });
}

} // namespace

namespace ChapterSceneProps {

// These names are what the road's compositions refer to, so renaming one means changing its
// placements too.
void Register() {
    RegisterProp("Palm", Palm);
    RegisterProp("Bush", Bush);
    RegisterProp("Rock", Rock);
    RegisterProp("Hut", Hut);
    RegisterProp("Umbrella", Umbrella);
    RegisterProp("Flowers", Flowers);
    RegisterProp("Buoy", Buoy);
    RegisterProp("Shell", Shell);
    // Flag needs a tone and RegisterProp takes a function without arguments, hence the lambdas.
    RegisterProp("FlagViolet", [] { return Flag(Tones::Special); });
    RegisterProp("FlagGold", [] { return Flag(Tones::Reward); });
    RegisterProp("Arch", Arch);
    Assets::RegisterTemplate(std::string(StadiumBackdropKey), [](Node& parent) -> Ref<Object> {
        Node& root = parent.CreateChild("StadiumBackdrop");
        // Low enough that the sky shows over the stands' far side.
        Model(root, "Bowl", Stadium(9.f, /*inside=*/true)).SetLocalPosition({0.f, -1.6f, 6.f});
        return Ref<Node>(&root);
    });
}

Node& BuildHorizonStadium(Node& parent) {
    // Half the backdrop's radius and the sparser crowd. The caller places the parent; the model
    // stays at its origin.
    return Model(parent, "HorizonStadium", Stadium(4.5f, /*inside=*/false));
}

} // namespace ChapterSceneProps

} // namespace Corvel
