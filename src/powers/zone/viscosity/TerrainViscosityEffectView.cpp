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
    draft.Tinted({.sprite = "particles/splat",
                  .facing = ParticleFacing::Flat,
                  .loop = true,
                  .space = ParticleSpace::World,
                  .maxParticles = 16,
                  .rateOverDistance = 1.2f,
                  .lifetime = {0.8f, 1.2f},
                  .size = {0.8f, 1.2f},
                  .rotation = {0.f, 360.f},
                  .colorOverLife = OverLife::FadeOut()});
    draft.Plain({.sprite = "particles/spark",
                 .loop = true,
                 .maxParticles = 6,
                 .rateOverTime = 5.f,
                 .shape = ParticleShape::Circle(0.6f),
                 .lifetime = 0.5f,
                 .size = {0.25f, 0.45f},
                 .color = Colors::White.WithAlpha(0.85f),
                 .sizeOverLife = OverLife::Pop()});
    view._particle = draft.Done();
    return root.Wake(view);
}

void TerrainViscosityEffectView::Setup(const Handle<IPlayer>& owner) {
    Show(false);
    SetColor(owner);
}

void TerrainViscosityEffectView::Show(bool isVisible) {
    Owner().SetActive(isVisible);
}

void TerrainViscosityEffectView::SetColor(const Handle<IPlayer>& zoneOwner) {
    if (zoneOwner) {
        _particle->ApplyVfxColors(zoneOwner->VfxColorProvider(), std::nullopt);
    }
}

} // namespace Corvel
