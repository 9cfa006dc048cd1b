/*
 * Registers by key what the arena's boost pads, ramps and tunnels show. Templates are builders
 * that take the parent node to build under, while the two trail materials are plain assets whose
 * factories take no parent. Only builders are handed over here, so running this step does not
 * itself build the nodes or create the materials.
 */
#include "app/catalogue/AssetCatalogue.h"
#include "engine/assets/Assets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostPlayerVfx.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostView.h"
#include "gameplay/arena/mechanics/ramp/JumpArcTrail.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampView.h"
#include "gameplay/arena/mechanics/tunnel/TunnelView.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"

namespace Corvel {

void AssetCatalogue::RegisterMechanics() {
    Assets::RegisterTemplate("Mechanics/SpeedBoostPad", GroundSpeedBoostView::Build);
    Assets::RegisterTemplate("Mechanics/SpeedBoostAura", GroundSpeedBoostPlayerVfx::Build);
    // Tiers count from 0 but the keys count from 1: tier 0 becomes "Mechanics/SpeedBoostBurst1",
    // and the last key ends in TierCount itself. Code that forms such a key from a tier has to add
    // the same 1.
    for (int tier = 0; tier < GroundSpeedBoostPlayerVfx::TierCount; ++tier) {
        // The tier is captured by value, so each builder keeps its own number after the loop has
        // moved on.
        Assets::RegisterTemplate("Mechanics/SpeedBoostBurst" + std::to_string(tier + 1),
                                 [tier](Node& parent) { return GroundSpeedBoostPlayerVfx::BuildBurst(parent, tier); });
    }

    Assets::RegisterTemplate("Mechanics/JumpingRampPad", JumpingRampView::Build);
    Assets::RegisterTemplate("Mechanics/LandBurst", JumpingRampView::BuildLandBurst);
    Assets::RegisterTemplate("Mechanics/JumpRibbon", JumpArcTrail::Build);
    Assets::RegisterTemplate("Mechanics/LandTarget", PowerObjectThrowableImpactPreview::Build);
    // A material hangs under no node, hence Register and not RegisterTemplate.
    Assets::Register("Mechanics/DashedTrail", [] { return Material::Create("trail-dashed"); });

    Assets::RegisterTemplate("Mechanics/TunnelPad", TunnelView::Build);
    Assets::RegisterTemplate("Mechanics/TunnelMound", TunnelView::BuildMound);
    Assets::RegisterTemplate("Mechanics/DiveBurst", TunnelView::BuildDiveBurst);
    Assets::RegisterTemplate("Mechanics/EmergeBurst", TunnelView::BuildEmergeBurst);
    Assets::Register("Mechanics/TunnelTrail", [] { return Material::Create("trail-furrow"); });
}

} // namespace Corvel
