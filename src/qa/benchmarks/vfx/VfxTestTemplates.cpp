/*
 * Registers scene templates under keys that begin with "VfxTest/". Player effects whose builder
 * needs nothing but a parent come from a table that one loop walks. The closing zone, the rounding
 * test and the canvas load are registered one by one, because they need an extra argument or a
 * builder of their own.
 */
#include "qa/benchmarks/vfx/VfxTestTemplates.h"

#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/zones/SmoothZoneBorderView.h"
#include "qa/benchmarks/vfx/VfxTestComponents.h"

namespace Corvel {

namespace {

using EffectBuilder = PlayerEffects::Effect (*)(Node& parent);

struct NamedEffect {
    const char* Name;
    EffectBuilder Build;
};

// A new row is enough to register another effect, as long as its builder has the `EffectBuilder`
// signature. `ClosingZone` also takes a strength, so it can't be a row here.
constexpr NamedEffect PlayerEffectList[] = {
    {"Spawn", &PlayerEffects::Spawn},
    {"Respawn", &PlayerEffects::Respawn},
    {"Death", &PlayerEffects::Death},
    {"CutTrail", &PlayerEffects::CutTrail},
    {"InsideFriendlyZone", &PlayerEffects::InsideFriendlyZone},
    {"InsideEnemyZone", &PlayerEffects::InsideEnemyZone},
    {"TrainSpeedboost", &PlayerEffects::TrainSpeedboost},
    {"AbsorbingSpawn", &PlayerEffects::AbsorbingSpawn},
    {"BurstArrival", &PlayerEffects::BurstArrival},
};

constexpr float ClosingZoneStrength = 1.f;

/// A zone border that a random outline rebuilds every few frames once the analyser starts it.
Ref<Object> BuildZoneRounding(Node& parent) {
    Draft root(parent, "ZoneRounding");
    const Ref<SmoothZoneBorderView> border = SmoothZoneBorderView::Build(root);
    auto& tester = root->Add<ZoneRoundingRendererTester>(border, ZoneRoundingRendererTester::Settings{});
    // Disabled before the node wakes, so that no outline is built until something enables the
    // tester.
    tester.SetEnabled(false);
    return root.Wake(tester);
}

} // namespace

void VfxTestTemplates::Register() {
    for (const NamedEffect& effect : PlayerEffectList) {
        // The row named "Spawn" becomes "VfxTest/Spawn". The lambda copies the function pointer,
        // and its declared return type converts the effect to `Ref<Object>`.
        Assets::RegisterTemplate(std::string("VfxTest/") + effect.Name,
                                 [build = effect.Build](Node& parent) -> Ref<Object> { return build(parent); });
    }
    Assets::RegisterTemplate("VfxTest/ClosingZone", [](Node& parent) -> Ref<Object> {
        return PlayerEffects::ClosingZone(parent, ClosingZoneStrength);
    });
    Assets::RegisterTemplate("VfxTest/ZoneRounding", BuildZoneRounding);
    Assets::RegisterTemplate("VfxTest/CanvasRebuild",
                             [](Node& parent) -> Ref<Object> { return CanvasDirtyfier::Build(parent); });
}

} // namespace Corvel
