/*
 * Borrows particle systems from the shared pool, dresses them for one capture and plays them. Both
 * play methods go through TakeSystem, which records the system in the burst list and wakes the
 * update, and then PlayPaintParticles, which chooses between homing and a force field's pull.
 * OnUpdate hands finished systems back and goes to sleep once the list is empty. Dispose hands
 * back all that remain.
 */
#include "gameplay/vfx/paint/PaintParticlesManager.h"

#include "core/logging/VandorLogger.h"
#include "engine/particles/ParticleForceField.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/ComponentLoop.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "gameplay/vfx/paint/AbsorptionArrivalReaction.h"
#include "gameplay/vfx/paint/AbsorptionHomingMotion.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"
#include "gameplay/vfx/paint/PaintParticlesPool.h"
#include "gameplay/vfx/utilities/ReturnToPool.h"

namespace Corvel {
namespace {

constexpr int PumpTowerParticlesCount = 50;
constexpr float ZoneParticlesCountRatio = 0.4f;
// Compared with the squared size of the bounds, so the diagonal has to reach about 3.46.
constexpr float MinSqrDiagonal = 12.f;
constexpr float LightestPaint = 1.12f;
constexpr float SpreadDegrees = 25.f;

constexpr float PullGravity = 30.f;
constexpr float PullSeconds = 0.5f;
constexpr float PullDelay = 0.4f;
constexpr float DelayedPullLead = 0.1f;

bool CanEmit(const Handle<MeshRenderer>& surface) {
    const Ref<Mesh> mesh = surface ? surface->GetMesh() : nullptr;
    return mesh && !mesh->Indices().empty() && SqrMagnitude(mesh->GetBounds().Size()) >= MinSqrDiagonal;
}

} // namespace

Ref<PaintParticlesManager> PaintParticlesManager::Build(Node& parent) {
    Draft root(parent, "PaintParticles");
    // AbsorptionHomingMotion looks for this reaction in its parents, and finds it here once a
    // burst has been hung under this node.
    root->Add<AbsorptionArrivalReaction>();
    return root.Wake(root->Add<PaintParticlesManager>());
}

void PaintParticlesManager::Init(Color color) {
    _paintGradient.SetColorKeys({{0.f, color}, {1.f, color * LightestPaint}});
}

Task<> PaintParticlesManager::PlayZoneParticles(ZoneParticlesRequest request, CancellationToken token) {
    // The manager or the surface may be gone after this wait, so both are tested only now. CanEmit
    // comes before TakeSystem, which keeps an area that is too small from taking a system out of
    // the pool for nothing.
    co_await VandorTask::NextFrame(std::move(token));
    const Handle<ParticleSystem> system = !IsDestroyed() && CanEmit(request.Surface) ? TakeSystem() : nullptr;
    if (!system) {
        co_return;
    }
    system->Effect().shape = ParticleShape::Surface(SpreadDegrees);
    system->SetSurface(request.Surface);
    const int vertexCount =
        request.OverrideVertexCount >= 1 ? request.OverrideVertexCount : request.Surface->GetMesh()->VertexCount();
    // Rounded up, so 101 vertices ask for 41 drops.
    PlayPaintParticles(*system, {.Count = Math::CeilToInt(static_cast<float>(vertexCount) * ZoneParticlesCountRatio),
                                 .CapturedPercent01 = request.CapturedPercent01,
                                 .Centroid = request.Surface->WorldBounds().Center(),
                                 .Delay = request.Delay});
}

void PaintParticlesManager::PlayPumpTowerParticles(float colorPumpRadius, float capturedPercent01) {
    if (const Handle<ParticleSystem> system = TakeSystem()) {
        system->Effect().shape = ParticleShape::Cone(SpreadDegrees, colorPumpRadius);
        // A tower has no surface to take a middle from, so this node's own position serves as the
        // centroid. The delay stays at 0.
        PlayPaintParticles(*system, {PumpTowerParticlesCount, capturedPercent01, Owner().Position()});
    }
}

Handle<AbsorptionParticlesController> PaintParticlesManager::ActiveAbsorption() const {
    return _absorption.TryGet() && _absorption->IsAbsorptionActive() ? _absorption.Get() : nullptr;
}

Handle<ParticleSystem> PaintParticlesManager::TakeSystem() {
    if (!_pool.TryGet() || _pool->IsDisposed()) {
        VandorLogger::LogError("Paint particles pool is invalid.", LogCategory::Particles);
        return nullptr;
    }
    const auto variant =
        ActiveAbsorption() ? PaintParticlesPool::AbsorptionVariant : PaintParticlesPool::DefaultVariant;
    const Handle<ParticleSystem> system = _pool->Get(variant);
    if (!system) {
        VandorLogger::LogError("Could not get painting particles.", LogCategory::Particles);
        return nullptr;
    }
    // The variant is kept beside the system because it has to be given back under the one it was
    // taken from. The update must be woken here, or nothing would notice when the burst ends.
    _bursts.push_back({system, variant});
    ComponentLoop::SetAsleep(*this, Phase::Update, false);
    return system;
}

void PaintParticlesManager::PlayPaintParticles(ParticleSystem& system, const Launch& launch) {
    Node& node = system.Owner();
    // Has to come before Begin below, which searches the parents for the arrival reaction. The
    // local pose is then reset, since a pooled system can still carry one from an earlier use.
    node.SetParent(Owner(), /*keepWorldPose=*/false);
    node.SetLocalPosition(Vector3(0.f));
    node.SetLocalRotation({});
    node.SetLocalScale(1.f);

    // The same question picked the variant in TakeSystem. No await lies between the two, so the
    // system in hand should fit the answer.
    const Handle<AbsorptionParticlesController> absorption = ActiveAbsorption();
    if (absorption) {
        if (const auto homing = node.Get<AbsorptionHomingMotion>()) {
            homing->Begin(Owner(), launch.Centroid, absorption);
        } else {
            VandorLogger::LogError("Absorption paint prefab is missing AbsorptionHomingMotion.",
                                   LogCategory::Particles);
        }
    } else {
        StartPull(system, launch.Delay);
    }

    const int count = absorption ? absorption->Settings().ParticleCount(launch.CapturedPercent01) : launch.Count;
    ParticleEffect& effect = system.Effect();
    // Written at each launch and before Play, because the pooled system may last have played in
    // another player's colour.
    effect.color = _paintGradient;
    effect.delay = launch.Delay;
    effect.bursts = {{static_cast<float>(count)}};
    system.Play();
}

void PaintParticlesManager::StartPull(ParticleSystem& system, float delay) const {
    const auto field = system.Owner().GetInChildren<ParticleForceField>(Search::IncludeInactive);
    if (!field) {
        return;
    }
    field->SetGravity(0.f);
    // The pull sets in after the drops have had time to rise. Without a launch delay it waits 0.4
    // s; with a delay of 0.5 s it waits 0.4 + 0.5 - 0.1 = 0.8 s. The link stops the tween when the
    // field's node is disabled, so it does not run on in a system that was switched off.
    Tween::Value(field.Get(), 0.f, PullGravity, PullSeconds, [field](float gravity) { field->SetGravity(gravity); })
        .Delay(PullDelay + (delay > 0.f ? delay - DelayedPullLead : 0.f))
        .Link(field->Owner(), TweenLink::KillOnDisable);
}

void PaintParticlesManager::OnUpdate() {
    // The predicate also does the returning. std::erase_if calls it once for each burst, so none
    // is handed back twice.
    std::erase_if(_bursts, [this](const Burst& burst) {
        // A burst that was switched off is done, whatever it still holds.
        if (burst.System && burst.System->IsAlive() && burst.System->Owner().ActiveInHierarchy()) {
            return false;
        }
        ReturnToPool(_pool.TryGet(), burst.System, burst.Variant);
        return true;
    });
    // A player's manager mostly waits for its next capture: it is off the update until a burst is taken.
    ComponentLoop::SetAsleep(*this, Phase::Update, _bursts.empty());
}

void PaintParticlesManager::Dispose() {
    // The list is emptied before the first return, so a second call, such as the one from
    // OnRelease, finds nothing left to give back.
    for (const Burst& burst : std::exchange(_bursts, {})) {
        ReturnToPool(_pool.TryGet(), burst.System, burst.Variant);
    }
}

} // namespace Corvel
