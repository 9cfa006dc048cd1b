/*
 * Sets off the effects of a match in a running game and checks that they appear on time and leave
 * nothing behind. The fixture's journeys start an effect by driving a loop, killing a bot or
 * calling the service that plays it, look while it runs, then wait until the pools and controllers
 * have nothing active. Timing carries the checks: a wait is either short enough to catch an effect
 * in flight or long enough to outlast it. The last test does without the fixture and compares
 * object counts over thirty matches or more.
 */
#include "core/services/ServiceController.h"
#include "engine/assets/Assets.h"
#include "engine/object/ObjectCensus.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/vfx/coins/CoinFxManager.h"
#include "gameplay/vfx/coins/CoinFxPool.h"
#include "gameplay/vfx/paint/AbsorptionHomingMotion.h"
#include "gameplay/vfx/paint/AbsorptionParticlesConfig.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/paint/PaintParticlesPool.h"
#include "gameplay/vfx/player/PlayerParticlesManager.h"
#include "gameplay/vfx/player/PlayerVfxPool.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxRoot.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxSource.h"
#include "gameplay/vfx/utilities/ColoredAreaOfEffectView.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "gameplay/vfx/zones/ZoneTransitionVfxController.h"
#include "journeys/MatchJourney.h"
#include "journeys/soak/SoakedGame.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>

namespace Corvel {
namespace {

class EffectJourney : public MatchJourney {
protected:
    // Looks at direct children and at their own switch, so an effect built of many nodes counts
    // once, and an instance that is kept but switched off does not count. It fits a service that
    // keeps its effects right below its own node.
    template <class Service>
    static int PlayingUnder() {
        const auto isActive = [](const Ref<Node>& child) { return child->ActiveSelf(); };
        return static_cast<int>(std::ranges::count_if(ServiceController::Get<Service>()->Owner().Children(), isActive));
    }

    static std::size_t PaintBursts(std::string_view variant) {
        return ServiceController::Get<PaintParticlesPool>()->GetActiveItems(variant).size();
    }

    // Once the player is back in the zone only 0.12 + 0.25 = 0.37 seconds pass, so callers that
    // count bursts right away still find this one in flight. Longer waits here could let it end
    // first.
    void CloseALoop() {
        ASSERT_TRUE(DriveThrough({{0.f, 9.f}, {7.f, 10.f}, {9.f, 2.f}}));
        EXPECT_GT(Local().GetPlayerTrailView()->PointCount(), 10);
        Look("trail");
        // From the last point, (9, 2), the way to (0, 0) runs at about 192.5 degrees from the x
        // axis, so a heading of 190 leads back close to it.
        _game->Steer(190.f);
        ASSERT_TRUE(_game->WaitUntil([] { return Local().IsInOwnZone(); }, 2.f));
        _game->Wait(0.12f);
        Look("capture");
        _game->Wait(0.25f);
        Look("captured");
    }
};

TEST_F(EffectJourney, CapturedPaintFliesHomeAndItsBurstGoesBackToThePool) {
    StartEmptyMatch({});
    CloseALoop();
    EXPECT_EQ(PaintBursts(PaintParticlesPool::AbsorptionVariant), 1U);

    Local().SetMovementEnabled(false, &Match());
    ServiceController::Get<CoinFxManager>()->DropCoins(Local().Transform(), 7, 0, Vector3(1.f), 0.f);
    _game->Wait(0.5f);
    Look("coins");
    EXPECT_GE(ServiceController::Get<CoinFxPool>()->GetActiveItems().size(), 3U);
    _game->Wait(1.5f);
    EXPECT_EQ(PaintBursts(PaintParticlesPool::AbsorptionVariant), 0U);
    EXPECT_TRUE(ServiceController::Get<CoinFxPool>()->GetActiveItems().empty());
}

// A burst has to be returned by the kind it was taken as, not by what the configuration says when
// it ends. The switch is thrown while the first burst is in flight, and one of the other kind
// follows.
TEST_F(EffectJourney, EachBurstGoesBackToItsOwnKindWhenTheAbsorptionIsSwitchedMeanwhile) {
    StartEmptyMatch({});
    const auto pool = ServiceController::Get<PaintParticlesPool>();
    const auto idle = [&pool] {
        return std::pair(pool->GetInactiveCount(PaintParticlesPool::DefaultVariant),
                         pool->GetInactiveCount(PaintParticlesPool::AbsorptionVariant));
    };
    // Active counts alone cannot show a mix-up: had the absorption burst gone back to the default
    // stock, both active lists would still be empty, but one idle count would be one higher than
    // here and the other one lower.
    const auto before = idle();
    CloseALoop();
    ASSERT_EQ(PaintBursts(PaintParticlesPool::AbsorptionVariant), 1U);

    // Changes the live configuration, which decides the kind as a burst is played, so the next one
    // comes from the default stock while the earlier one is still out.
    FeatureManager::Configuration().AbsorptionParticles.Config().IsNewAbsorptionEnabled = false;
    Local().SetMovementEnabled(false, &Match());
    const auto surface = ServiceController::Get<ZoneTransitionVfxController>()->PlayZoneTransitionVfx(
        Local().OwnZone()->ZonePoints(), {}, *Local().GetSkinModel(), Local().OutfitId(), 1, {});
    ASSERT_TRUE(surface);
    // The returned task is let go instead of awaited: its progress shows only in the pool's counts
    // as the game runs on.
    Local().Owner().GetInChildren<PaintParticlesManager>()->PlayZoneParticles({surface}, {}).Forget();
    _game->Wait(0.1f);
    EXPECT_EQ(PaintBursts(PaintParticlesPool::DefaultVariant), 1U);

    _game->Wait(4.f);
    EXPECT_EQ(PaintBursts(PaintParticlesPool::DefaultVariant) + PaintBursts(PaintParticlesPool::AbsorptionVariant), 0U);
    EXPECT_EQ(idle(), before);
    EXPECT_TRUE(pool->GetActiveItems(PaintParticlesPool::DefaultVariant).empty());
    for (const auto& system : pool->GetActiveItems(PaintParticlesPool::AbsorptionVariant)) {
        EXPECT_TRUE(system->Owner().Get<AbsorptionHomingMotion>());
    }
}

TEST_F(EffectJourney, PlainEffectsPlayToo) {
    ConfigureVariant("plain-effects");
    StartEmptyMatch({});
    CloseALoop();
    EXPECT_EQ(PaintBursts(PaintParticlesPool::DefaultVariant), 1U);
}

TEST_F(EffectJourney, KillsBurstAndWipeOrDissolveTheZoneAndLeaveNothingPlaying) {
    StartEmptyMatch({-4.f, -14.f});
    const Handle<Player> first = SpawnBot({4.f, -26.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return first->Position2D().y > -16.f; }, 3.f));
    Local().SetMovementEnabled(false, &Match());
    Look("before");
    first->Die({.Reason = DeathReason::hit_trail, .Killer = Local()});
    _game->Wait(0.2f);
    Look("kill");
    EXPECT_EQ(PlayingUnder<ZoneTransitionVfxController>(), 1);
    EXPECT_EQ(ServiceController::Get<PlayerVfxPool>()->GetActiveItems("Death").size(), 1U);
    _game->Wait(0.4f);
    Look("wipe");

    const Handle<Player> second = SpawnBot({-8.f, 4.f});
    Local().SetMovementEnabled(false, &Match());
    second->Die({.Reason = DeathReason::hit_own_trail});
    _game->Wait(0.2f);
    Look("dissolve");
    EXPECT_EQ(PlayingUnder<ZoneDestructionVfxController>(), 1);

    // By the end the second death is 2.2 seconds old and the first at least 2.8, from 0.2 + 0.4 +
    // 0.2 + 2, so one wait serves both.
    _game->Wait(2.f);
    Look("after");
    EXPECT_EQ(PlayingUnder<ZoneTransitionVfxController>() + PlayingUnder<ZoneDestructionVfxController>(), 0);
    EXPECT_TRUE(ServiceController::Get<PlayerVfxPool>()->GetActiveItems("Death").empty());
}

TEST_F(EffectJourney, DeathsAndCapturesLeaveNoObjectsBehind) {
    StartEmptyMatch({});
    Local().SetMovementEnabled(false, &Match());
    // Plays four effects for the standing player and waits 2 seconds, so that a round is over
    // before the next begins and a count taken between rounds finds nothing halfway.
    const auto playEverything = [this] {
        const auto outline = Local().OwnZone()->ZonePoints();
        const auto surface = ServiceController::Get<ZoneTransitionVfxController>()->PlayZoneTransitionVfx(
            outline, {}, *Local().GetSkinModel(), Local().OutfitId(), 1, {});
        ASSERT_TRUE(surface);
        Local().Owner().GetInChildren<PaintParticlesManager>()->PlayZoneParticles({surface}, {}).Forget();
        ServiceController::Get<ZoneDestructionVfxController>()->PlayCutChunkDissolve(outline, *Local().OwnZone(), {});
        ServiceController::Get<PlayerParticlesManager>()->PlayDeathParticles({}, Colors::Red, Colors::Red);
        _game->Wait(2.f);
    };
    // Pools hand out their instances in turn, and each loads its sprites when it first plays.
    for (int i = 0; i < 9; ++i) {
        playEverything();
    }
    // Taken only after nine rounds: what the first uses load stays alive, and counted from the
    // start it would look like a leak.
    const std::size_t settled = Object::LiveCount();
    for (int i = 0; i < 4; ++i) {
        playEverything();
    }
    EXPECT_LE(Object::LiveCount(), settled);
}

TEST_F(EffectJourney, HeroesGetTheirOwnEffectUntilTheyAreStrippedDown) {
    StartEmptyMatch({});
    Local().SetMovementEnabled(false, &Match());
    const auto config = Assets::Load<SkinViewConfig>(
        ServiceController::Get<SkinController>()->GetSkinById("paws_view")->GetSkinAssets());
    Node& stage = Node::Create("Stage");
    stage.SetPosition({0.f, 8.f, 0.f});
    const Ref<SkinView> hero = config.Result()->Instantiate(stage);
    hero->SetIsInGameplay(true);
    hero->UpdateSkinVfx(0, /*forceContext=*/true);
    const Ref<ColoredAreaOfEffectView> area = ColoredAreaOfEffectView::Build(stage);
    area->Setup(Colors::Clear);
    area->SetScale(5.f, /*animate=*/true);
    _game->Wait(0.8f);
    Look("aura");

    // These handles are taken while the effect plays. After the level of detail drops, the same
    // handle has to read as false, which shows that the root is gone and not merely hidden, though
    // the hero and its stage remain.
    const auto roots = stage.GetAllInChildren<UniqueCharacterVfxRoot>();
    ASSERT_EQ(roots.size(), 1U);
    EXPECT_GT(roots[0]->Owner().GetInChildren<ParticleSystem>()->ParticleCount(), 0);
    hero->SetSkinLOD(SkinLODType::Low);
    _game->Wait(0.1f);
    EXPECT_FALSE(roots[0]);
    EXPECT_FALSE(Assets::IsLoaded("UniqueVfx/Flames"));
}

TEST_F(EffectJourney, FlamesShedEmbersAndLeavesTurnWithTheirCharacter) {
    StartEmptyMatch({});
    Local().SetMovementEnabled(false, &Match());
    const auto stand = [](std::string_view skin, float heading) {
        const auto config =
            Assets::Load<SkinViewConfig>(ServiceController::Get<SkinController>()->GetSkinById(skin)->GetSkinAssets());
        Node& stage = Node::Create("Stage");
        stage.SetPosition({0.f, 8.f, 0.f});
        // The stage is turned before the hero is made on it, so the effect starts under its final
        // heading.
        stage.SetEulerAngles({0.f, 0.f, heading});
        const Ref<SkinView> hero = config.Result()->Instantiate(stage);
        hero->SetIsInGameplay(true);
        hero->UpdateSkinVfx(0, /*forceContext=*/true);
        return hero;
    };
    const Ref<SkinView> flames = stand("paws_view", 0.f);
    const Ref<SkinView> leaves = stand("bamboo_view", -90.f);
    leaves->Owner().SetPosition({3.f, 8.f, 0.f});
    _game->Wait(0.8f);
    Look("auras");

    const auto system = [](const SkinView& hero, std::string_view name) {
        for (const Handle<ParticleSystem>& found : hero.Owner().GetAllInChildren<ParticleSystem>()) {
            if (found->Owner().Name() == name) {
                return found;
            }
        }
        return Handle<ParticleSystem>();
    };
    const Handle<ParticleSystem> embers = system(*flames, "Embers");
    ASSERT_TRUE(embers);
    EXPECT_GT(embers->ParticleCount(), 0);
    const Handle<ParticleSystem> turning = system(*leaves, "Move");
    ASSERT_TRUE(turning);
    // Whichever way the character faces, the roll stays within one turn.
    EXPECT_GE(turning->Roll(), 0.f);
    EXPECT_LT(turning->Roll(), 2.f * Math::Pi);
    // Cosines are compared because angles a full turn apart mean the same: for a heading of -90
    // the node may report -90 or 270, and both give 0, as a roll of 1.5 pi does.
    EXPECT_NEAR(std::cos(turning->Roll()), std::cos(turning->Owner().EulerAngles().z * Math::Deg2Rad), 1e-4f);
}

// The second punch begins 0.07 seconds into the first, while the node is being scaled. Taking that
// moment's scale as the one to return to would leave the node slightly off, so the comparison is
// exact. Two scales on one node, above and below 1, also rule out a return to 1 or to a scale
// remembered from the first pair.
TEST_F(EffectJourney, APunchEndsAtTheScaleBeforeItEvenWhenItCutsIntoAnother) {
    Boot(1);
    Node& node = Node::Create("Punched");
    for (const float scale : {2.f, 0.8f}) {
        node.SetLocalScale(scale);
        VFXUtilities::PlayPunchScale(node, 0.4f, 0.5f);
        _game->Wait(0.07f);
        VFXUtilities::PlayPunchScale(node, 0.4f, 0.5f);
        _game->Wait(0.5f);
        EXPECT_EQ(node.LocalScale(), Vector3(scale));
    }
}

/// Meshes, materials and particle systems, which a match makes by the hundred, and the instances of the effects' pools.
std::map<std::string, int> Drawables(const ObjectCensus& census) {
    std::map<std::string, int> counts = census.CountByType();
    std::erase_if(counts, [](const auto& entry) {
        return entry.first != "Mesh" && entry.first != "Material" && entry.first != "ParticleSystem";
    });
    // The type_identity argument only carries the service's type, so that the template can be
    // called plainly. Each call adds the service's direct children, playing or idle, to one shared
    // sum.
    const auto instances = [&counts]<class Service>(std::type_identity<Service>) {
        counts["pooled effects"] += static_cast<int>(ServiceController::Get<Service>()->Owner().Children().size());
    };
    instances(std::type_identity<PlayerVfxPool>{});
    instances(std::type_identity<PaintParticlesPool>{});
    instances(std::type_identity<CoinFxPool>{});
    instances(std::type_identity<ZoneTransitionVfxController>{});
    instances(std::type_identity<ZoneDestructionVfxController>{});
    return counts;
}

std::string WornSkin() {
    return ServiceController::Get<SkinController>()->GetCurrentSkin()->Id();
}

// Every match is lost, so that the level, and with it the number of bots and props, stays the same. The arena's own
// pools may still take one more prop when a level first shows that many at once, which can happen twenty matches in,
// and each bot's skin brings its own crown, props and sparkles, so those counts must settle within what the skins
// differ by rather than stand still. A skin won on the way home is worn there at once, while the arena of the match
// just played keeps the old skin's zone paint until the next match dresses its player anew: such a visit counts both
// skins, and is not compared.
TEST(EffectsOverManyMatches, LeaveAsManyDrawablesAsTheFirstMatchesDid) {
    constexpr int Matches = 30;
    // Matches 2 to 25 set the highest counts to measure against. Growth after the 25th is not
    // taken into the measure, and so can show in the comparison from the 30th on.
    constexpr int SettledBy = 25;
    constexpr int MostExtraMatches = 5;
    // Room above the highest count while settling: if that was 500 meshes, up to 510 pass at the
    // end.
    constexpr float SkinsDifferBy = 1.02f;
    const ObjectCensus census;
    SoakedGame game({.seed = 3});
    // A video watched to its end brings the materials of its card and its reward once, whenever the dice first choose
    // to watch one: a player who closes every video keeps to what the matches themselves make.
    game.SetWatchesVideos(false);
    ASSERT_TRUE(game.Load());
    std::map<std::string, int> afterTwo;
    std::map<std::string, int> mostWhileSettling;
    bool compared = false;
    for (int match = 1; match <= Matches + MostExtraMatches && !compared; ++match) {
        const std::string playedIn = WornSkin();
        ASSERT_TRUE(game.StartMatch()) << game.Whereabouts();
        game.Paint(5.f);
        ASSERT_TRUE(game.GoHome()) << game.Whereabouts();
        if (WornSkin() != playedIn) {
            continue;
        }
        const std::map<std::string, int> now = Drawables(census);
        // If the visit after match 2 is skipped for a new skin, match 3 gives the first reading,
        // and so on until one does.
        if (afterTwo.empty() && match >= 2) {
            afterTwo = now;
        }
        if (match >= 2 && match <= SettledBy) {
            for (const auto& [type, count] : now) {
                mostWhileSettling[type] = std::max(mostWhileSettling[type], count);
            }
        }
        // The first visit from match 30 on that is not skipped is compared, and ends the loop.
        // Skips at 30 and 31 move it to 32; after 35 there is no further try and the flag stays
        // false.
        if (match >= Matches) {
            compared = true;
            // Materials and pooled effects have to match the first reading exactly, unlike the two
            // types below, which get a margin over their highest reading.
            EXPECT_EQ(now.at("Material"), afterTwo.at("Material"));
            EXPECT_EQ(now.at("pooled effects"), afterTwo.at("pooled effects"));
            for (const char* type : {"Mesh", "ParticleSystem"}) {
                EXPECT_LE(static_cast<float>(now.at(type)),
                          static_cast<float>(mostWhileSettling.at(type)) * SkinsDifferBy)
                    << type;
            }
            fmt::print("drawables after 2 and {} matches: {} / {}\n", match, fmt::join(afterTwo, ", "),
                       fmt::join(now, ", "));
        }
    }
    EXPECT_TRUE(compared) << "a skin was won on every visit home from the last matches";
    // Quitting comes before the errors are read, so that errors reported while the game shuts down
    // count too.
    game.Game().Quit();
    EXPECT_EQ(game.Errors(), "");
}

} // namespace

} // namespace Corvel
