/*
 * Assembles the bonus prize template: a root with pickup triggers, a shadow disc, and a graphic
 * node that holds the model. The view and its animator work on the same nodes, since both are
 * handed the graphic and the shadow here; the animator takes the shadow as its ring.
 */
#include "meta/bonus/ui/BonusGamePrizeView.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/towers/TowerModel.h"
#include "meta/bonus/ui/BonusGamePrizeAnimator.h"
#include "meta/bonus/ui/BonusGamePrizeModels.h"

namespace Corvel {

namespace {

constexpr float ShadowRadius = 1.2f;
constexpr float ShadowScale = 0.5f;
constexpr Color ShadowColor = Color::Hex(0x232A4D).WithAlpha(0.22f);

struct PrizeMaterial {
    Ref<Material> Toy = Material::Create("toy");
};

} // namespace

// Coins is just the model to start with; SetPrizeType puts on that of another kind.
Ref<Spawnable> BonusGamePrizeView::Build(Node& parent) {
    Draft root(parent, "BonusPrize");
    root->SetLayer(GameLayers::IngameOnly);
    auto& view = root->Add<BonusGamePrizeView>();
    view.AddPickUpTriggers(*root);

    Node& shadow = root->CreateChild("Shadow");
    // The disc is built at 1.2 / 0.5 = 2.4 under a parent scaled by 0.5, so within the prize it
    // shows at a radius of 1.2.
    const Handle<MeshRenderer> disc = TowerModel::AddDisc(shadow.CreateChild("Disc"), ShadowRadius / ShadowScale,
                                                          ShadowColor, TowerModel::DiscSize::Small);
    shadow.SetLocalScale(ShadowScale);
    view._shadow = shadow;

    Node& graphic = root->CreateChild("Graphic");
    graphic.SetLocalPosition(Axis::Back * BonusGamePrizeModels::Lift);
    // The model has a node of its own, which a gem turns and bobs by itself while the prize's motion moves the rest.
    view._model =
        MeshRenderer::Build(graphic.CreateChild("Model"), BonusGamePrizeModels::Get(BonusGamePrizeType::Coins),
                            Engine::UntilShutdown<PrizeMaterial>().Toy);
    view.graphic = graphic;

    auto& animator = root->Add<BonusGamePrizeAnimator>();
    animator._graphics = graphic;
    animator._ring = shadow;
    animator._ringRenderer = disc;
    view._animator = animator;
    // Wake comes last, once the handles of both components are set.
    return root.Wake(view);
}

} // namespace Corvel
