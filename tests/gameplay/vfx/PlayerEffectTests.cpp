#include "engine/particles/ParticleSystem.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

class PlayerEffectTest : public EngineTest {
protected:
    /// The effect's emitters that run, and how many particles they hold.
    static std::pair<int, int> Running(const PlayerEffects::Effect& effect) {
        int running = 0;
        int particles = 0;
        for (const Handle<ParticleSystem>& system :
             effect->Owner().GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
            running += system->IsActiveAndEnabled() ? 1 : 0;
            particles += system->ParticleCount();
        }
        return {running, particles};
    }

    Node& holder = Node::Create("Car");
};

// One that rests is off until it plays, plays as one that stays on does, goes off once its last particle is gone, and
// is off again when what holds it comes back after it was switched off in mid-play.
TEST_F(PlayerEffectTest, AnEffectThatRestsBetweenPlaysRunsOnlyWhileItShows) {
    const PlayerEffects::Effect resting = PlayerEffects::CarPuff(holder);
    const PlayerEffects::Effect staying = PlayerEffects::CarPuff(holder);
    resting->RestBetweenPlays();
    EXPECT_EQ(Running(resting), std::make_pair(0, 0));
    EXPECT_EQ(Running(staying).first, 2);

    resting->Play();
    staying->Play();
    RunFrames(2);
    EXPECT_EQ(Running(resting).first, 2);
    EXPECT_GT(Running(resting).second, 0);
    EXPECT_EQ(Running(resting).second, Running(staying).second);

    RunSeconds(2.f);
    EXPECT_EQ(Running(resting), std::make_pair(0, 0));
    EXPECT_EQ(Running(staying), std::make_pair(2, 0));

    resting->Play();
    RunFrames(2);
    EXPECT_GT(Running(resting).second, 0);
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_EQ(Running(resting), std::make_pair(0, 0));
    resting->Play();
    RunFrames(2);
    EXPECT_GT(Running(resting).second, 0);
}

} // namespace
} // namespace Corvel
