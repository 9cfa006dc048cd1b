/*
 * Checks that a running rock tail vanishes while its hero is in a tunnel and that its state on the
 * way out follows the power. One shared helper boots a match, removes the bots, fires the power,
 * drives in circles and lays a tunnel ahead, returning the tail once the hero is underground. The
 * tests differ mainly in the driving time: a short drive leaves the power running at the exit, a
 * long one lets it run out below. Both then count the tail's active segments.
 */
#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/services/ServiceController.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsJsonParser.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/HeroPowers.h"
#include "journeys/MechanicsJourney.h"
#include "powers/core/PowersController.h"
#include "powers/tail/RockTailPower.h"
#include "powers/tail/Tail.h"
#include "powers/tail/TailSegment.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

// Throws because the helper below returns a value, and GoogleTest's ASSERT macros only work in
// functions returning void. The exception ends the test there, with `what` naming the step that
// failed.
void Require(bool condition, const char* what) {
    if (!condition) {
        throw DriveError(what);
    }
}

class TailTunnelJourney : public MechanicsJourney {
protected:
    /// A rock-tail hero that fires its power, drives on for `driveSeconds`, then takes a tunnel. Answers the tail.
    Handle<Tail> TakeTunnelAfter(float driveSeconds) {
        Boot(1);
        ServiceController::Get<CharactersManager>()->SelectCharacter("chimp_char");
        CharacterPowersTutorialScreenView::SetSeenFlagTrue();
        Match().Play();
        Require(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }), "no match");
        Match().SetReadyToSpawnBots(false);
        Roster().KillBots(/*countAsKill=*/false);
        Apply(R"({"tunnel": {"enabled": true}})");
        const Handle<CharacterController> host = Local().GetCharacterController();
        Handle<Tail> tail;
        if (const Handle<RockTailPower> rocks = FindPower<RockTailPower>(*host)) {
            tail = rocks->GetTail();
        }
        // Also catches a hero without the power, since `tail` then stays empty.
        Require(static_cast<bool>(tail), "no tail");
        host->ChargePowersInstantly();
        _game->Steer(std::nullopt);
        _game->Wait(0.1f);
        _game->Tap(Vector2{270.f, 600.f});
        _game->Wait(0.2f);
        _game->Tap(Vector2{270.f, 600.f});
        Require(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 1.f), "not fired");
        // Round and round, near home, so that the arena's edge is never met.
        _game->Steer(90.f);
        // Each half second turns the heading by 60 degrees, so six steps, or 3 seconds, make a
        // full circle. A drive of 1 second takes two steps, at 90 and 150 degrees.
        for (float driven = 0.f; driven < driveSeconds; driven += 0.5f) {
            _game->Steer(90.f + driven * 120.f);
            _game->Wait(0.5f);
        }
        // Without this, a count of zero rocks underground would also pass for a tail that never
        // came out.
        Require(tail->IsRunning(), "the rocks are not out");
        const Vector3 at = Local().Transform().Position();
        const Vector3 up = Local().Transform().Up();
        _game->Steer(std::nullopt);
        Lay(Tunnel, {at.x + up.x * 3.f, at.y + up.y * 3.f});
        Require(_game->WaitUntil([] { return Local().IsJumping(); }, 3.f), "no dive");
        return tail;
    }

    static int ShownRocks(const Tail& tail) {
        int shown = 0;
        for (const Handle<TailSegment>& segment : tail.Segments()) {
            shown += segment->Owner().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    static bool IsPowerActive() { return Local().GetCharacterController()->PowerController()->IsActive(); }
};

TEST_F(TailTunnelJourney, RocksGoDownWithTheirOwnerAndComeUpWithItWhileThePowerRuns) {
    const Handle<Tail> tail = TakeTunnelAfter(1.f);
    _game->Wait(1.f);
    Look("underground");
    EXPECT_EQ(ShownRocks(*tail), 0);
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsJumping(); }, 6.f));
    _game->Wait(0.5f);
    // The rocks are expected back only if the power outlasted the tunnel, so this comes before the
    // count.
    ASSERT_TRUE(IsPowerActive());
    EXPECT_EQ(ShownRocks(*tail), static_cast<int>(tail->Segments().size()));
    Look("emerged");
    Stop();
}

TEST_F(TailTunnelJourney, RocksThatWentWhileTheirOwnerWasUndergroundStayGone) {
    const Handle<Tail> tail = TakeTunnelAfter(8.f);
    ASSERT_TRUE(_game->WaitUntil([] { return !IsPowerActive(); }, 6.f));
    // Checked as soon as the power stops: had the hero already surfaced, the test would not cover
    // an end underground.
    EXPECT_TRUE(Local().IsJumping()) << "the power is to end underground";
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsJumping(); }, 6.f));
    _game->Wait(0.5f);
    EXPECT_EQ(ShownRocks(*tail), 0);
    EXPECT_FALSE(tail->IsRunning());
    Stop();
}

} // namespace

} // namespace Corvel
