#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/train/Follower.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/arena/train/cars/EnemyTrainSpeedboostBotTrainAnimationsTrainCar.h"
#include "gameplay/arena/train/cars/EnemyTrainSpeedboostTrainCar.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"

namespace Corvel {

namespace {

/// A car's node is at the middle of its body.
constexpr Vector3 Ground{0.f, 0.f, -Follower::TrainZOffset};
/// Characters are halved as cars; this makes them two thirds of a player, which still shows a face.
constexpr float MountScale = 1.33f;
constexpr Vector3 TurnedAround{0.f, 0.f, 180.f};

struct CarAnimations {
    std::shared_ptr<const AnimatorController> Controller =
        std::make_shared<AnimatorController>(BotTrainAnimationsTrainCar::CreateController("Container/Body"));
};

ParticleEffect Droplets() {
    return {.sprite = "particles/dot",
            .loop = true,
            .space = ParticleSpace::World,
            .maxParticles = 16,
            .rateOverDistance = 2.5f,
            .shape = ParticleShape::Circle(0.25f),
            .lifetime = 0.35f,
            .size = {0.35f, 0.6f},
            .sizeOverLife = OverLife::Shrink()};
}

/// The node at the car's feet, for its shadow and its effects.
Node& BuildGround(Node& root) {
    Node& ground = root.CreateChild("Ground");
    ground.SetLocalPosition(Ground);
    ground.SetLocalEulerAngles(TurnedAround);
    return ground;
}

TrainCarParts BuildParts(Node& root, Node& ground) {
    Node& container = root.CreateChild("Container");
    Node& body = container.CreateChild("Body");
    body.SetLocalPosition(Ground);
    // A car's up axis points backward, and a character faces along its own.
    Node& mount = body.CreateChild("Mount");
    mount.SetLocalEulerAngles(TurnedAround);
    mount.SetLocalScale(MountScale);
    return {.AnimatedContainer = container,
            .SkinMount = mount,
            .Heading = ground,
            .Shadow = GameplayShadowView::Build(ground),
            .Trail = ParticleSystem::Build(ground, "Trail", Droplets()),
            .Vfx = PlayerEffects::CarPuff(ground)};
}

/// A car plays these seldom, and stays for long: off between plays, they cost nothing.
template <class Car>
Ref<Car> WakeWithResting(const Draft& root, Car& car, std::initializer_list<Handle<PlayerVfxInstanceView>> effects) {
    Ref<Car> woken = root.Wake(car);
    for (const Handle<PlayerVfxInstanceView>& effect : effects) {
        effect->RestBetweenPlays();
    }
    return woken;
}

SpeedboostCarEffects BuildPaymentEffects(Node& ground) {
    return {.ConsumeStart = PlayerEffects::CarSparkle(ground),
            .ConsumeEnd = PlayerEffects::CarPuff(ground),
            .ExpendIdle = PlayerEffects::CarCharged(ground),
            .ExpendActive = PlayerEffects::CarSparkle(ground)};
}

} // namespace

Ref<EnemyTrainSpeedboostTrainCar> EnemyTrainSpeedboostTrainCar::Build(Node& parent) {
    Draft root(parent, "TrainCar");
    Node& ground = BuildGround(root);
    const TrainCarParts parts = BuildParts(root, ground);
    auto& car = root->Add<EnemyTrainSpeedboostTrainCar>(parts, BuildPaymentEffects(ground));
    car._shadowAlpha = parts.Shadow->Owner().GetInChildren<SpriteRenderer>(Search::IncludeInactive)->GetColor().a;
    return WakeWithResting(root, car, {parts.Vfx});
}

Ref<EnemyTrainSpeedboostBotTrainAnimationsTrainCar>
EnemyTrainSpeedboostBotTrainAnimationsTrainCar::Build(Node& parent) {
    Draft root(parent, "AnimatedTrainCar");
    Node& ground = BuildGround(root);
    const TrainCarParts parts = BuildParts(root, ground);
    auto& animator = root->Add<Animator>(Engine::UntilShutdown<CarAnimations>().Controller);
    animator.SetRestsWhenDisabled(true);
    animator.SetCullingDistance(EnemyTrainCar::CharacterReach);
    const AnimatedCarParts animated{.Animation = animator, .ReviveVfx = PlayerEffects::CarSparkle(ground)};
    auto& car = root->Add<EnemyTrainSpeedboostBotTrainAnimationsTrainCar>(parts, animated, BuildPaymentEffects(ground));
    return WakeWithResting(root, car, {parts.Vfx, animated.ReviveVfx});
}

std::vector<VariantPoolConfig> EnemyTrainCarsPool::Variants() {
    constexpr int Ready = 6;
    // A match of long trains may take forty cars out at once; between matches no more idle ones are kept than an
    // ordinary match uses, so that one such match does not hold their memory for the rest of the session.
    constexpr int MostOut = 48;
    constexpr int Kept = 12;
    return {{.DefaultTemplate = EnemyTrainSpeedboostTrainCar::Build, .PoolCap = Kept},
            {.Variant = std::string(AnimatedVariant),
             .DefaultTemplate = EnemyTrainSpeedboostBotTrainAnimationsTrainCar::Build,
             .InitialSize = Ready,
             .InitialPackSize = 2,
             .Increment = 4,
             .IncrementPackSize = 1,
             .GrowCap = MostOut,
             .PoolCap = Kept}};
}

} // namespace Corvel
