/*
 * Builds the node trees of the three bombs. Each Build adds the component, gives it the standard
 * parts in its own looks and calls Wake last, once its parts and handles are in place.
 */
#include "powers/bombs/BombProjectiles.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "powers/paint/mines/PaintMineParts.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

Ref<BombProjectile> BombProjectile::Build(Node& parent) {
    Draft root(parent, "Bomb");
    auto& bomb = root->Add<BombProjectile>();
    BuildStandardParts(bomb, *root, ThrownLooks::Soot, ThrownLooks::Flame);
    return root.Wake(bomb);
}

Ref<FireBombProjectile> FireBombProjectile::Build(Node& parent) {
    Draft root(parent, "FireBomb");
    auto& bomb = root->Add<FireBombProjectile>();
    BuildStandardParts(bomb, *root, ThrownLooks::Ember, ThrownLooks::Flame);
    Node& timer = bomb._groundGroup->CreateChild("Timer");
    timer.SetLocalPosition({0.f, 0.f, -0.05f});
    // Starts on the full step, the same one Setup asks for, since TimerFullValue maps to a
    // fraction of 1. ShowTimer later swaps the mesh on this renderer, and does nothing without it.
    bomb._timerRenderer = MeshRenderer::Build(timer, PaintMineParts::Timer(1.f), Material::Shared("unlit"));
    bomb._timerRenderer->SetTint(ThrownLooks::Flame);
    return root.Wake(bomb);
}

Ref<PaintEraserBombProjectileView> PaintEraserBombProjectileView::Build(Node& parent) {
    Draft root(parent, "PaintEraserBomb");
    auto& bomb = root->Add<PaintEraserBombProjectileView>();
    BuildStandardParts(bomb, *root, ThrownLooks::Eraser, ThrownLooks::Eraser);
    return root.Wake(bomb);
}

} // namespace Corvel
