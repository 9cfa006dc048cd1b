/*
 * Builds the meshes of the prize kinds in code, from a few simple solids joined in a MeshBuilder.
 * The Make functions model with the height along Y, place and paint one solid after another, and
 * turn the whole by StandUp as the last step before Build. The Meshes constructor fills one table
 * with the results, and Get answers from that table.
 */
#include "meta/bonus/ui/BonusGamePrizeModels.h"

#include "engine/render/Mesh.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"

#include <array>
#include <map>
#include <vector>

namespace Corvel::BonusGamePrizeModels {
namespace {

// Brings the modelling height from Y onto the Z axis. The turn has to come last, as the offsets in
// the functions below take Y as up.
constexpr Vector3 StandUp{-90.f, 0.f, 0.f};
constexpr Color Ink = Color::Hex(0x232A4D);
constexpr Color Gold = Color::Hex(0xFFC233);
constexpr Color GoldShade = Color::Hex(0xD88A0B);
constexpr Color GoldLight = Color::Hex(0xFFE58A);
constexpr Color Cream = Color::Hex(0xFBF6EA);

// Steps round by 180 / points degrees from a heading of 90, with the full radius at even steps and
// the inner share of it at odd ones. Five points make ten corners, 36 degrees apart: a tip at 90,
// then a notch at 126 at half the radius.
std::vector<Vector2> Star(float radius, int points = 5, float inner = 0.5f) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points * 2; ++i) {
        outline.push_back(FromHeading(90.f + 180.f * static_cast<float>(i) / points) * (i % 2 ? inner : 1.f) * radius);
    }
    return outline;
}

/// Lying face up, as the match's camera looks down on it; the star shows it turning.
void Coin(MeshBuilder& model, float radius, float height) {
    const float thickness = radius * 0.28f;
    model.Cylinder(radius, thickness, radius * 0.1f).Move({0.f, height + thickness * 0.5f, 0.f}).Paint(GoldShade, Gold);
    // The face hides the lower half of the rim, which is shaded as the whole tube would be.
    const float tube = radius * 0.1f;
    // Painted before it is moved, so y runs from -tube to tube about the rim's own centre. Level
    // with the face, y is 0 and the blend is 0.5; it reaches 1 at the crest.
    model.Rim(radius * 0.84f, tube)
        .Paint([tube](Vector3 at) { return Lerp(Gold, GoldLight, (at.y + tube) / (2.f * tube)); })
        .Move({0.f, height + thickness, 0.f});
    model.Slab(Star(radius * 0.52f), radius * 0.12f, radius * 0.04f)
        .Rotate({90.f, 0.f, 0.f})
        .Move({0.f, height + thickness, 0.f})
        .Paint(GoldLight);
}

Ref<Mesh> MakeCoins(int count, float radius) {
    // The rims, the tube and the star's bevel are a pixel or two across on the screen, and a round of coins holds
    // dozens: one step a quarter turn shows the same, in half the triangles.
    MeshBuilder model;
    model.Segments(20).Steps(1);
    for (int i = 0; i < count; ++i) {
        // The step is more than a coin's thickness of 0.28 radii, which leaves room for the raised
        // star. Three coins of radius 0.72 start at 0, about 0.245 and about 0.49, and are about
        // 0.2 thick.
        Coin(model, radius, static_cast<float>(i) * radius * 0.34f);
    }
    model.All().Rotate(StandUp);
    return model.Build("BonusCoins");
}

Ref<Mesh> MakeGem(float radius, Color face, Color shade) {
    MeshBuilder model;
    model.Segments(8);
    const float h = radius;
    // Pairs of distance from the axis and height, from the tip on the ground to the flat top. A
    // radius of 0.8 puts the widest ring at a height of 0.84 and the top, 0.496 in radius, at
    // 1.24.
    model
        .Lathe({{0.f, 0.f},
                {radius, h * 1.05f},
                {radius, h * 1.05f},
                {radius * 0.62f, h * 1.55f},
                {radius * 0.62f, h * 1.55f},
                {0.f, h * 1.55f}})
        .Paint(shade, face);
    model.Sphere(radius * 0.16f).Move({radius * 0.3f, h * 1.3f, radius * 0.35f}).Paint(Colors::White);
    model.All().Rotate(StandUp);
    return model.Build("BonusGem");
}

Ref<Mesh> MakeChest(Color body, Color shade) {
    MeshBuilder model;
    model.Segments(12);
    constexpr float W = 1.5f;
    constexpr float D = 1.05f;
    constexpr float Size = 1.35f;
    model.RoundedBox({W, 0.8f, D}, 0.14f).Move({0.f, 0.4f, 0.f}).Paint(shade, body);
    // The lid is a cylinder laid along the width. It is flattened before it is moved, so the
    // squash does not shift its centre from the body's top at 0.8, and its lower half sinks into
    // the body.
    model.Cylinder(D * 0.5f, W, 0.12f)
        .Rotate({0.f, 0.f, 90.f})
        .Scale({1.f, 0.75f, 1.f})
        .Move({0.f, 0.8f, 0.f})
        .Paint(body, Lerp(body, Colors::White, 0.35f));
    for (const float x : {-W * 0.3f, W * 0.3f}) {
        model.RoundedBox({0.18f, 1.3f, D + 0.08f}, 0.06f).Move({x, 0.62f, 0.f}).Paint(GoldShade, Gold);
    }
    model.RoundedBox({0.34f, 0.38f, 0.16f}, 0.06f).Move({0.f, 0.72f, D * 0.5f + 0.04f}).Paint(Gold, GoldLight);
    model.Sphere(0.06f).Move({0.f, 0.68f, D * 0.5f + 0.14f}).Paint(Ink);
    model.All().Scale(Size).Rotate(StandUp);
    return model.Build("BonusChest");
}

Ref<Mesh> MakeClock(float radius) {
    MeshBuilder model;
    model.Segments(24);
    const float thickness = radius * 0.4f;
    const float top = thickness;
    for (const float x : {-0.6f, 0.6f}) {
        model.Sphere(radius * 0.3f)
            .Scale({1.f, 0.7f, 1.f})
            .Move({x * radius, top * 0.8f, -radius * 0.78f})
            .Paint(GoldShade, Gold);
    }
    model.Cylinder(radius, thickness, radius * 0.12f)
        .Move({0.f, thickness * 0.5f, 0.f})
        .Paint(Color::Hex(0x2268C9), Color::Hex(0x3E9BFF));
    model.Cylinder(radius * 0.78f, 0.06f).Move({0.f, top, 0.f}).Paint(Cream);
    // The hands and the cap sit at fixed heights of 0.04, 0.06 and 0.08 above the dial's centre,
    // whatever the radius. The hands' top faces therefore never share a plane, which would make
    // them flicker where they cross.
    model.RoundedBox({radius * 0.12f, 0.08f, radius * 0.55f}, 0.03f)
        .Move({0.f, top + 0.04f, -radius * 0.24f})
        .Paint(Ink);
    model.RoundedBox({radius * 0.42f, 0.08f, radius * 0.12f}, 0.03f)
        .Move({radius * 0.18f, top + 0.06f, 0.f})
        .Paint(Ink);
    model.Sphere(radius * 0.1f).Scale({1.f, 0.5f, 1.f}).Move({0.f, top + 0.08f, 0.f}).Paint(Color::Hex(0xFF6161));
    model.All().Rotate(StandUp);
    return model.Build("BonusClock");
}

Ref<Mesh> MakeMagnet() {
    MeshBuilder model;
    model.Segments(20);
    const Color red = Color::Hex(0xFF6161);
    const Color redShade = Color::Hex(0xC93A47);
    model.Torus(0.5f, 0.24f, 180.f).Move({0.f, 0.3f, 0.2f}).Paint(redShade, red);
    for (const float x : {-0.5f, 0.5f}) {
        // The parts overlap by 0.005 along Z, so no gap shows: the arch ends at 0.2 and the leg
        // runs from 0.195 to 0.645, where the pole has already begun at 0.64. A change of length
        // needs the centre moved by half as much.
        model.Cylinder(0.24f, 0.45f, 0.05f).Rotate({90.f, 0.f, 0.f}).Move({x, 0.3f, 0.42f}).Paint(redShade, red);
        model.Cylinder(0.25f, 0.28f, 0.05f)
            .Rotate({90.f, 0.f, 0.f})
            .Move({x, 0.3f, 0.78f})
            .Paint(Color::Hex(0xB9C3E0), Colors::White);
    }
    model.All().Rotate(StandUp);
    return model.Build("BonusMagnet");
}

Ref<Mesh> MakeMultiplier() {
    MeshBuilder model;
    model.Segments(20);
    model.Sphere(0.7f)
        .Scale({1.f, 0.75f, 1.f})
        .Move({0.f, 0.55f, 0.f})
        .Paint(Color::Hex(0x6A3FD0), Color::Hex(0x9B6BFF));
    constexpr std::array<Vector2, 7> Arrow{{{0.f, 0.55f},
                                            {0.42f, 0.08f},
                                            {0.17f, 0.08f},
                                            {0.17f, -0.45f},
                                            {-0.17f, -0.45f},
                                            {-0.17f, 0.08f},
                                            {-0.42f, 0.08f}}};
    // The flattened sphere tops out at 0.55 + 0.7 * 0.75 = 1.075, so an arrow at 1.08 sits on its
    // crown.
    model.Slab(Arrow, 0.2f, 0.06f).Rotate({90.f, 0.f, 0.f}).Move({0.f, 1.08f, 0.f}).Paint(GoldShade, GoldLight);
    model.All().Rotate(StandUp);
    return model.Build("BonusMultiplier");
}

struct Meshes {
    std::map<BonusGamePrizeType, Ref<Mesh>> ByType;

    // Builds the whole table in one go, whichever kind is asked for. Bigger coin prizes gain coins
    // as well as radius, while gems differ in radius alone.
    Meshes() {
        using enum BonusGamePrizeType;
        ByType[Coins] = MakeCoins(1, 0.72f);
        ByType[CoinsSmall] = MakeCoins(1, 0.58f);
        ByType[CoinsMedium] = MakeCoins(2, 0.68f);
        ByType[CoinsBig] = MakeCoins(3, 0.72f);
        const Color gem = Color::Hex(0x2FD6B8);
        const Color gemShade = Color::Hex(0x159C87);
        ByType[Gems] = MakeGem(0.8f, gem, gemShade);
        ByType[GemsSmall] = MakeGem(0.68f, gem, gemShade);
        ByType[GemsMedium] = MakeGem(0.9f, gem, gemShade);
        ByType[GemsBig] = MakeGem(1.05f, gem, gemShade);
        ByType[Clock] = MakeClock(0.62f);
        ByType[ClockBig] = MakeClock(0.8f);
        ByType[CP_Common] = MakeChest(Color::Hex(0x4FD167), Color::Hex(0x2B9A43));
        ByType[CP_Rare] = MakeChest(Color::Hex(0x3E9BFF), Color::Hex(0x2268C9));
        ByType[CP_Epic] = MakeChest(Color::Hex(0x9B6BFF), Color::Hex(0x6A3FD0));
        ByType[CP_Legendary] = MakeChest(Color::Hex(0xFFC233), Color::Hex(0xD88A0B));
        ByType[CP_Classic] = MakeChest(Color::Hex(0xFF7AC2), Color::Hex(0xCC4590));
        ByType[Magnet] = MakeMagnet();
        ByType[Multiplier] = MakeMultiplier();
    }
};

} // namespace

// A type without an entry makes at() throw std::out_of_range, so a new kind needs its line in
// Meshes before a prize can use it.
Ref<Mesh> Get(BonusGamePrizeType type) {
    return Engine::UntilShutdown<Meshes>().ByType.at(type);
}

} // namespace Corvel::BonusGamePrizeModels
