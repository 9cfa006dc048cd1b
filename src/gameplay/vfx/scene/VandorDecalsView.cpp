/*
 * Dresses the land either with scattered decals or with a patterned material, depending on the
 * feature's configuration. CreateDecals takes the decision: for a pattern it changes the land's
 * own renderer, otherwise it starts a task that computes the positions in one frame and fills a
 * single mesh in another. Build must have made the decals' renderer before that, since the task
 * writes into its mesh.
 */
#include "gameplay/vfx/scene/VandorDecalsView.h"

#include "core/services/ServiceController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/vfx/scene/DecalScatter.h"
#include "gameplay/vfx/scene/VandorDecalsConfig.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldV3CountryModel.h"

namespace Corvel {
namespace {

/// Sparse, since the land has its dots as well.
constexpr DecalScatter Flowers{.DecalSize = {1.25f, 1.25f}, .DesiredCoveragePercentage = 1.6f, .MinDistance = 6.f};
/// The decals show only where the land hides them, which keeps them off the sea.
constexpr float DepthUnderLand = 0.05f;

bool IsOn() {
    return FeatureManager::IsFeatureEnabled<VandorDecalsConfig>() && GameManager::IsInDefaultMode();
}

// Without a world controller or a current country the seed is a fixed word, so the scatter can
// still be repeated.
std::string CountrySeed() {
    const auto world = ServiceController::TryGet<WorldController>();
    const Handle<WorldV3CountryModel> country = world ? world->CurrentPlayerPlayingCountry() : nullptr;
    return country ? country->code : "Default";
}

} // namespace

Ref<VandorDecalsView> VandorDecalsView::Build(Node& parent) {
    Draft root(parent, "Decals");
    auto& view = root->Add<VandorDecalsView>();
    view._decalsRenderer =
        MeshRenderer::Build(root, MakeRef<Mesh>("VandorDecalsMesh"), Material::Shared("ground-decal"));
    return root.Wake(view);
}

bool VandorDecalsView::UsesPattern() const {
    return IsOn() && FeatureManager::Configuration().VandorDecals.Config().UsePattern;
}

void VandorDecalsView::SetCovered(bool covered) {
    if (_decalsRenderer) {
        _decalsRenderer->SetRenderingSuspended(covered);
    }
}

void VandorDecalsView::CreateDecals(const Rect& playgroundRect, MeshRenderer& playgroundRenderer) {
    const CancellationToken token = InitMainTokenSource();
    Owner().SetActive(IsOn());
    _decalsRenderer->Owner().SetActive(!UsesPattern());
    if (UsesPattern()) {
        playgroundRenderer.SetMaterial(Material::Create("land-pattern"));
        // The land's own tint must not colour the pattern.
        playgroundRenderer.Properties().SetColor(ShaderProperty::MainColor, Colors::White);
        playgroundRenderer.Properties().SetColor("_ColorConstant", Colors::White);
    } else if (IsOn()) {
        // The offset is added to the land's z: land at z = 1 puts the decals at 1.05.
        _decalsRenderer->Owner().SetPosition(Axis::Forward *
                                             (playgroundRenderer.Owner().Position().z + DepthUnderLand));
        DistributeScatter(playgroundRect, token).Forget();
    }
}

// The rectangle is taken by value because the coroutine goes on after CreateDecals has returned,
// when a reference to the caller's rectangle might dangle.
Task<> VandorDecalsView::DistributeScatter(Rect playgroundRect, CancellationToken token) {
    // Each step has a frame to itself, after the one that made the level.
    co_await NextFrame(token);
    const std::vector<GroundDecal> decals = Flowers.Scatter(playgroundRect, CountrySeed());
    co_await NextFrame(token);
    BuildDecalMesh(decals);
}

void VandorDecalsView::BuildDecalMesh(std::span<const GroundDecal> decals) {
    constexpr Vector2 Corners[] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const GroundDecal& decal : decals) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const Vector2 corner : Corners) {
            // Taking 0.5 off the corner centres the quad on its position, so that it turns about
            // its middle. With a size of 1.25, corner (1, 0) becomes (0.625, -0.625) before the
            // rotation.
            const Vector2 position = decal.Position + Rotated((corner - 0.5f) * decal.Size, decal.Rotation);
            vertices.push_back({.position = ToVector3(position), .uv = corner});
        }
        // Two triangles share the diagonal from the first corner to the third. The second decal
        // starts at vertex 4 and adds 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    _decalsRenderer->GetMesh()->Set(vertices, indices);
}

} // namespace Corvel
