/*
 * Builds the coin and the star from simple solids, and plays their toss as one tween sequence. An
 * effect has three nested nodes: the root flies, the one below it holds the rest position and
 * shrinks, and the mesh's node spins. As each tween has a node to itself, none disturbs another.
 * The effect switches its root off at the end, and Animate can then start it afresh.
 */
#include "gameplay/vfx/coins/CoinFX.h"

#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace Corvel {
namespace {

// The toss and the fade follow each other, and their sum of 0.6 s must match AnimationDuration,
// which sets the length of the spin and the time that CoinFxManager waits.
constexpr float TossDuration = 0.3f;
constexpr float FadeOutDuration = 0.3f;
constexpr float TossHeight = 1.1f;
// One and a quarter turns over the whole animation.
constexpr Vector3 TossRotation{0.f, 450.f, 0.f};
/// Over the head of the player, so that it starts in plain sight.
constexpr Vector3 RestPosition{0.f, 0.9f, -2.2f};

// Ten corners, 36 degrees apart from 90 degrees on, alternate between the full radius and 0.52 of
// it, which makes five points. A radius of 0.3 puts the inner corners at 0.156.
std::vector<Vector2> StarOutline(float radius) {
    constexpr int Corners = 10;
    std::vector<Vector2> outline;
    for (int i = 0; i < Corners; ++i) {
        outline.push_back(FromHeading(90.f + 360.f * static_cast<float>(i) / Corners) * (i % 2 ? 0.52f : 1.f) * radius);
    }
    return outline;
}

Ref<Mesh> CreateCoin() {
    MeshBuilder coin;
    coin.Segments(16);
    coin.Cylinder(0.46f, 0.12f).Rotate({90.f, 0.f, 0.f}).Paint(Color::Hex(0xF5A81C));
    coin.Torus(0.46f, 0.1f).Rotate({90.f, 0.f, 0.f}).Paint(Color::Hex(0xFFD24A));
    // The star is thicker than the disc, 0.2 against 0.12, or it would be hidden inside.
    coin.Slab(StarOutline(0.3f), 0.2f).Paint(Color::Hex(0xFFE58A));
    return coin.Build("Coin");
}

Ref<Mesh> CreateXpStar() {
    MeshBuilder star;
    star.Slab(StarOutline(0.62f), 0.26f, 0.08f).Paint(Color::Hex(0x3E9BFF), Color::Hex(0x8FD0FF));
    return star.Build("Xp");
}

struct CoinMeshes {
    Ref<Mesh> Coin = CreateCoin();
    Ref<Mesh> Xp = CreateXpStar();
};

} // namespace

Ref<CoinFX> CoinFX::BuildCoin(Node& parent) {
    return Build(parent, Engine::UntilShutdown<CoinMeshes>().Coin);
}

Ref<CoinFX> CoinFX::BuildXp(Node& parent) {
    return Build(parent, Engine::UntilShutdown<CoinMeshes>().Xp);
}

Ref<CoinFX> CoinFX::Build(Node& parent, const Ref<Mesh>& mesh) {
    Draft root(parent, "CoinFX");
    auto& effect = root->Add<CoinFX>();
    effect._scaleRoot = root->CreateChild("Scale");
    effect._scaleRoot->SetLocalPosition(RestPosition);
    effect._coin = MeshRenderer::Build(*effect._scaleRoot, mesh)->Owner();
    return effect;
}

void CoinFX::Animate(Vector3 position, int layer, Vector3 scale, float tossRange) {
    // A used effect comes back inactive, shrunk to nothing and turned, perhaps with a tween still
    // running, so the tween is killed and each of these is reset before the new toss.
    CleanUp();
    Node& node = Owner();
    node.SetPosition(position);
    node.SetLocalScale(scale);
    node.SetLayerRecursively(layer);
    node.SetActive(true);
    _scaleRoot->SetLocalScale(1.f);
    _coin->SetLocalRotation({});

    RandomStream& random = Random::Cosmetic();
    // The height grows with the scale: 1.1 at a scale of 1, and 2.2 at 2. A range of 0 sends it
    // straight up.
    const Vector3 toss{random.Range(-tossRange, tossRange), scale.y * TossHeight, random.Range(-tossRange, tossRange)};
    // Appended parts run in turn, the move from 0 to 0.3 s and the shrinking from 0.3 to 0.6 s.
    // The spin is inserted at 0 and so runs beside both.
    _animation =
        Tween::Sequence()
            .Append(Tween::LocalMove(node, node.LocalPosition() + toss, TossDuration).Ease(Ease::OutCubic))
            .Append(Tween::Scale(*_scaleRoot, 0.f, FadeOutDuration))
            .Insert(0.f,
                    Tween::LocalRotate(*_coin, TossRotation, AnimationDuration, RotateMode::Exact).Ease(Ease::Linear))
            .Link(node)
            .OnComplete(this, [this] { Owner().SetActive(false); });
}

} // namespace Corvel
