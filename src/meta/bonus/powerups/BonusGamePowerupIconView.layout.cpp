/*
 * Assembles the node tree of a power-up icon and returns a handle to its view, still inactive. Two
 * branches hang from the root: a stood-up face with a hidden glow disc and a badge, and an item
 * that carries the prize's mesh. The view keeps handles to the glow and the item, which are the
 * parts it works on later.
 */
#include "meta/bonus/powerups/BonusGamePowerupIconView.h"

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/towers/TowerModel.h"
#include "meta/bonus/ui/BonusGamePrizeModels.h"

namespace Corvel {

namespace {

constexpr float IconScale = 1.35f;
constexpr float BadgeRadius = 1.25f;
// Exceeds the badge's radius by 0.45, so the coloured disc reaches past the badge's edge.
constexpr float BlinkRadius = 1.7f;
constexpr Color BadgeColor = Color::Hex(0xFFFFFF).WithAlpha(0.85f);
constexpr Color MagnetGlow = Color::Hex(0x3E9BFF);
constexpr Color MultiplierGlow = Color::Hex(0xFFC233);

struct IconMaterial {
    Ref<Material> Toy = Material::Create("toy");
};

} // namespace

Handle<BonusGamePowerupIconView> BonusGamePowerupIconView::Build(Node& parent, BonusGamePrizeType type) {
    Draft root(parent, type == BonusGamePrizeType::Magnet ? "MagnetIcon" : "MultiplierIcon");
    root->SetLayer(GameLayers::IngameOnly);
    auto& view = root->Add<BonusGamePowerupIconView>();

    // Stood up towards the camera, so that the icon reads as a badge over the character's head.
    Node& face = root->CreateChild("Face");
    face.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    Node& blink = face.CreateChild("Blink");
    const Color glow = type == BonusGamePrizeType::Magnet ? MagnetGlow : MultiplierGlow;
    // Alpha 0 keeps the glow unseen until its renderer, kept by the view, is given another colour.
    view._blinkRenderer = TowerModel::AddDisc(blink, BlinkRadius, glow.WithAlpha(0.f));
    view._blink = blink;
    TowerModel::AddDisc(face.CreateChild("Badge"), BadgeRadius, BadgeColor);

    Node& item = root->CreateChild("Item");
    Node& model = item.CreateChild("Model");
    // Scale and offset sit on the inner model, which leaves the item node itself at its default
    // transform.
    model.SetLocalScale(IconScale);
    model.SetLocalPosition(Axis::Forward * -0.2f);
    MeshRenderer::Build(model, BonusGamePrizeModels::Get(type), Engine::UntilShutdown<IconMaterial>().Toy);
    view._item = item;
    root->SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
