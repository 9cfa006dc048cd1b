/*
 * Checks how adapters rewrite particle systems, particle images and trails when the device tier
 * changes. The first two tests start the game and go through the tier service: they set a tier,
 * raise its event and read the effects. The others call ApplyForTier directly and do not start the
 * game. Several of them move through two or more tiers on one adapter, to show that scales apply
 * to the values an effect had at first and not to what the last tier left.
 */
#include "app/Game.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "features/cohorts/FeatureCohorts.h"
#include "features/devicetier/DeviceTierService.h"
#include "features/devicetier/adapters/ParticleSystemAdapterView.h"
#include "features/devicetier/adapters/TrailRendererAdapterView.h"
#include "features/devicetier/adapters/UIParticleAdapterView.h"
#include "gameplay/vfx/paint/PaintParticlesPool.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

class TierAdapterTest : public EngineTest {
protected:
    /// On High, whatever draws the tests, so that each tier below is the test's own choice.
    static void StartOnHigh() {
        // Both settings come before Start, so that they are in place when the game starts up.
        VandorStorage::SetInt(DeviceTierService::CurrentTierStorageKey, static_cast<int>(DeviceTier::High));
        FeatureCohorts::ForceControl();
        Game::Start();
    }

    Node& root = Node::Create("Effects");
};

TEST_F(TierAdapterTest, FollowsTheAnnouncedTierOnce) {
    StartOnHigh();
    ASSERT_TRUE(RunUntil(FeatureManager::IsInitialized));
    const auto system = ParticleSystem::Build(Node::Create("Effect"), "Sparks", {.maxParticles = 25});
    system->Owner().Add<ParticleSystemAdapterView>(ParticleSystemTiers{.Low = {.MaxParticlesScale = 0.5f}});
    // Only Low has a scale here, so High leaves the authored 25.
    EXPECT_EQ(system->Effect().maxParticles, 25);

    const auto service = ServiceController::Get<DeviceTierService>();
    service->SetCurrentTier(DeviceTier::Low);
    service->CurrentTierChanged.Raise();
    // 25 × 0.5 is 12.5, and 12 is expected, so the half is not rounded up.
    EXPECT_EQ(system->Effect().maxParticles, 12);

    // A value written by hand shows whether switching the node off and on applies the tier again:
    // if it did, the 3 would be overwritten.
    system->Effect().maxParticles = 3;
    system->Owner().SetActive(false);
    system->Owner().SetActive(true);
    EXPECT_EQ(system->Effect().maxParticles, 3);
}

TEST_F(TierAdapterTest, TheMatchEffectsThinOutOnALowTierButKeepEveryLayer) {
    StartOnHigh();
    ASSERT_TRUE(RunUntil(FeatureManager::IsInitialized));
    const auto death = PlayerEffects::Death(root);
    const auto paint = PaintParticlesPool::BuildDefault(root);
    const auto systems = root.GetAllInChildren<ParticleSystem>(Search::IncludeInactive);
    // Without this the loops below could run over an empty list and prove nothing.
    ASSERT_GT(systems.size(), 2u);
    std::vector<int> authored;
    // The counts are read while the tier is still High and in the order of the systems, so index i
    // below compares each system with its own earlier count.
    for (const Handle<ParticleSystem>& system : systems) {
        authored.push_back(system->Effect().maxParticles);
    }

    const auto service = ServiceController::Get<DeviceTierService>();
    service->SetCurrentTier(DeviceTier::Low);
    service->CurrentTierChanged.Raise();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        // The floor of 1 keeps a layer of one particle alive, although 1 × 0.6 is less than one. A
        // layer authored with 0 stays at 0.
        EXPECT_EQ(systems[i]->Effect().maxParticles, std::max(ScaleCount(authored[i], 0.6f), authored[i] > 0 ? 1 : 0))
            << systems[i]->Owner().Name();
    }
}

TEST_F(TierAdapterTest, ScalesASystemFromItsBaselineOrWritesFetchedValues) {
    const auto system = ParticleSystem::Build(
        root, "Sparks",
        {.rateOverTime = {10, 20}, .bursts = {{.count = {2, 6}, .cycles = 3, .probability = 0.8f}}, .size = 0.7f});
    auto& adapter = system->Owner().Add<ParticleSystemAdapterView>(
        ParticleSystemTiers{.Low = {.Enabled = false,
                                    .RateOverTimeScale = 0.5f,
                                    .BurstCountScale = 0.5f,
                                    .BurstCycleScale = 0.1f,
                                    .BurstProbabilityScale = 2.f,
                                    .NoiseQuality = ParticleNoiseQuality::Disabled,
                                    .CullingMode = ParticleCullingMode::Pause}});
    const ParticleEffect& effect = system->Effect();
    // Fetching stores the system's present values for Mid. Emptying the stored bursts then shows
    // which source is used: once Mid is applied the burst is gone, while the rate is still 10 to
    // 20.
    ASSERT_TRUE(adapter.FetchFromTarget(DeviceTier::Mid));
    adapter.TierSettings().Mid.CachedBursts.clear();
    adapter.ApplyForTier(DeviceTier::Mid);
    EXPECT_TRUE(effect.bursts.empty() && effect.rateOverTime == MinMaxValue(10, 20));

    // Low scales the values from before Mid, so the burst is back: its count of 2 to 6 becomes 1
    // to 3, and the rate of 10 to 20 becomes 5 to 10. Three cycles × 0.1 would be 0.3, but one is
    // kept, and 0.8 × 2 = 1.6 is capped at 1.
    adapter.ApplyForTier(DeviceTier::Low);
    ASSERT_EQ(effect.bursts.size(), 1u);
    EXPECT_TRUE(effect.bursts[0].count == MinMaxValue(1, 3) && effect.bursts[0].cycles == 1);
    EXPECT_TRUE(effect.bursts[0].probability == 1.f && effect.rateOverTime == MinMaxValue(5, 10));
    EXPECT_TRUE(effect.size == 0.7f && !effect.noise.enabled && effect.offscreen == OffscreenMode::Pause);
    EXPECT_FALSE(system->IsPlaying() || effect.emitting);

    // Unknown has no entry in the settings above, and applying it undoes what Low did to emission,
    // noise and off-screen behaviour.
    adapter.ApplyForTier(DeviceTier::Unknown);
    EXPECT_TRUE(effect.emitting && effect.noise.enabled && effect.offscreen == OffscreenMode::Automatic);
}

TEST_F(TierAdapterTest, MutesOnlyEmittersThatNoOtherAdapterDrives) {
    const auto parent = ParticleSystem::Build(root, "Parent", {});
    const auto plain = ParticleSystem::Build(parent->Owner(), "Plain", {.maxParticles = 40});
    const auto driven = ParticleSystem::Build(parent->Owner(), "Driven", {});
    const auto lost = ParticleSystem::Build(parent->Owner(), "Lost", {});
    driven->Owner().Add<ParticleSystemAdapterView>();
    auto& adapter = parent->Owner().Add<ParticleSystemAdapterView>(
        ParticleSystemTiers{.Low = {.MutedEmitters = {parent, plain, driven, lost}}});
    // Destroyed after its handle went into the list, so the adapter meets a dead handle when it
    // applies the tier.
    DestroyImmediate(lost->Owner());

    adapter.ApplyForTier(DeviceTier::Low);
    EXPECT_EQ(plain->Effect().maxParticles, 0);
    // The adapter's own system and one with an adapter of its own are listed too, and neither is
    // muted.
    EXPECT_TRUE(parent->Effect().maxParticles > 0 && driven->Effect().maxParticles > 0);
    adapter.ApplyForTier(DeviceTier::Mid);
    EXPECT_EQ(plain->Effect().maxParticles, 40);

    // An adapter that comes later takes the emitter over.
    plain->Owner().Add<ParticleSystemAdapterView>();
    // The same adapter now leaves the emitter at 40, so whether another one drives it cannot have
    // been settled once and for all at the first use.
    adapter.ApplyForTier(DeviceTier::Low);
    EXPECT_EQ(plain->Effect().maxParticles, 40);
}

TEST_F(TierAdapterTest, ScalesImagesAndTrails) {
    const auto image = ParticleImage::Build(root, "Stars", {.rateOverTime = 8, .bursts = {{1}, {3}}});
    auto& images = image->Owner().Add<UIParticleAdapterView>(
        UIParticleTiers{.Mid = {.BurstCountScale = 0.5f}, .Low = {.Enabled = false}});
    images.ApplyForTier(DeviceTier::Low);
    EXPECT_TRUE(image->Effect().bursts.empty() && image->Effect().rateOverTime == 0.f && !image->IsPlaying());
    images.ApplyForTier(DeviceTier::Mid);
    // Halving 1 and 3 gives 0.5 and 1.5. One burst of 2 is left, so the first was dropped and the
    // second rounded up. The rate is back at 8 although Low had set it to 0.
    ASSERT_EQ(image->Effect().bursts.size(), 1u);
    EXPECT_TRUE(image->Effect().bursts[0].count == 2.f && image->Effect().rateOverTime == 8.f);

    auto& trail = root.Add<TrailRenderer>();
    trail.SetCornerVertices(5);
    trail.SetLifetime(4.f);
    auto& trails = root.Add<TrailRendererAdapterView>(TrailRendererTiers{
        .Mid = {.TimeScale = 0.5f, .CornerVerticesScale = 0.5f}, .Low = {.TimeScale = 0.5f, .HasCache = true}});
    trails.ApplyForTier(DeviceTier::Low);
    // Scaling the trail's own lifetime would give 4 × 0.5 = 2, so 0.5 shows that HasCache makes
    // the tier use its stored values instead.
    EXPECT_TRUE(trail.Lifetime() == 0.5f && !trail.WidthCurve().IsEmpty());
    trails.ApplyForTier(DeviceTier::Mid);
    // Back to the trail's own values: 4 × 0.5 = 2 for the lifetime, and 5 × 0.5 = 2.5 corner
    // vertices become 2.
    EXPECT_TRUE(trail.Lifetime() == 2.f && trail.CornerVertices() == 2);
}

} // namespace
} // namespace Corvel
