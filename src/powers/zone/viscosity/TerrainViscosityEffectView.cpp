/*
 * Makes and controls the syrup effect that TerritoryViscosityPower keeps for each opponent it has
 * met. Build puts the view on a root node with the particles beneath it, Setup hides and colours
 * it, and Show then switches it on entry and exit. The strings are emitted by distance moved, so a
 * player that stands still sheds none.
 */
#include "powers/zone/viscosity/TerrainViscosityEffectView.h"

#include "engine/scene/Template.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

Ref<TerrainViscosityEffectView> TerrainViscosityEffectView::Build(Node& parent) {
    Draft root(parent, "TerrainViscosityEffect");
    auto& view = root->Add<TerrainViscosityEffectView>();
    PowerVfxDraft draft(*root, "Syrup");
    draft.Tinted({.sprite = "particles/drop",
                  .loop = true,
                  .space = ParticleSpace::World,
                  .maxParticles = 30,
                  .rateOverTime = 12.f,
                  .shape = ParticleShape::Circle(0.7f),
                  .lifetime = {0.6f, 0.9f},
                  .size = {0.3f, 0.5f},
                  .gravity = Axis::Forward * 2.f,
                  .sizeOverLife = OverLife::Pop()});
    // Strings of syrup that it drags behind it, lighter than the zone that they come from.
    draft.Plain({.sprite = "particles/ring",
                 .loop = true,
                 .space = ParticleSpace::World,
                 .maxParticles = 24,
                 .rateOverDistance = 2.f,
                 .shape = ParticleShape::Circle(0.5f),
                 .lifetime = {0.7f, 1.f},
                 .size = {0.4f, 0.7f},
                 .color = Colors::White.WithAlpha(0.6f),
                 .colorOverLife = OverLife::FadeOut()});
    // Names no particle space, unlike the two emitters above, which leave their particles behind
    // in the world.
    draft.Plain({.sprite = "particles/spark",
                 .loop = true,
                 .maxParticles = 6,
                 .rateOverTime = 5.f,
                 .shape = ParticleShape::Circle(0.6f),
                 .lifetime = 0.5f,
                 .size = {0.25f, 0.45f},
                 .color = Colors::White.WithAlpha(0.85f),
                 .sizeOverLife = OverLife::Pop()});
    // Set before the root wakes, since SetColor uses the particles without checking them.
    view._particle = draft.Done();
    return root.Wake(view);
}

void TerrainViscosityEffectView::Setup(const Handle<IPlayer>& owner) {
    Show(false);
    SetColor(owner);
}

// Switches the whole root node, and so the emitters under it, while the view itself is kept for
// the next entry.
void TerrainViscosityEffectView::Show(bool isVisible) {
    Owner().SetActive(isVisible);
}

void TerrainViscosityEffectView::SetColor(const Handle<IPlayer>& zoneOwner) {
    // Without an owner the effect keeps the colours it has.
    if (zoneOwner) {
        _particle->ApplyVfxColors(zoneOwner->VfxColorProvider(), std::nullopt);
    }
}

} // namespace Corvel
