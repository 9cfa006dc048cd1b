/*
 * Sets up the match that the mechanics tests share and reads its state back. Start holds the local
 * player still until the plan is active, then lets him drive. Take and WaitForArrival are a pair
 * around IsJumping, which marks a tunnel dive as well as a ramp flight. ExpectAtRest compares
 * player, model and arena with their untouched state.
 */
#include "journeys/MechanicsJourney.h"

#include "engine/audio/Sounds.h"
#include "engine/runtime/Time.h"
#include "gameplay/arena/mechanics/boost/GroundSpeedBoostPlayerVfx.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsJsonParser.h"
#include "gameplay/arena/mechanics/ramp/JumpArcTrail.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"
#include "skins/view/SkinView.h"

#include <fmt/format.h>

namespace Corvel {

void MechanicsJourney::Start(std::string_view keys, const std::function<void(GameplayMechanicsData&)>& tune) {
    StartEmptyMatch(Home);
    Local().SetMovementEnabled(false, &Mechanics());
    // Drops any plan in force first, so that the tuned data is read by the plan applied below.
    Mechanics().ApplyResolvedConfig(std::nullopt);
    if (tune) {
        tune(Mechanics().Data());
    }
    // Doubled braces print as single ones. Keys of `"exit": "Assist"` give `{"enabled": true,
    // "exit": "Assist"}`, and empty keys add no comma.
    const std::string block = fmt::format(R"({{"enabled": true{}{}}})", keys.empty() ? "" : ", ", keys);
    Apply(fmt::format(R"({{"speedBoost": {0}, "jumpingRamp": {0}, "tunnel": {0}}})", block));
    Local().SetMovementEnabled(true, &Mechanics());
}

void MechanicsJourney::Apply(std::string_view plan) {
    Mechanics().ApplyResolvedConfig(GameplayMechanicsJsonParser::Parse(plan));
    // A failed ASSERT leaves only this method; the calling test runs on.
    ASSERT_TRUE(_game->WaitUntil([] { return Mechanics().HasActiveMechanics(); }, 2.f));
}

Handle<GameplayMechanicsPad> MechanicsJourney::Lay(std::string_view id, Vector2 position) {
    const auto items = ServiceController::Get<SpawnManager>();
    items->SpawnAtPositionAsync(std::string(id), position, {}).Forget();
    // Relies on the spawn having appended its pad to the list by the time the call returns.
    return items->SpawnedObjects().back().As<GameplayMechanicsPad>();
}

void MechanicsJourney::Take(std::string_view id) {
    Lay(id, Ahead);
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsJumping(); }, 2.f));
}

float MechanicsJourney::WaitForArrival() {
    const float start = Time::Now();
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The time counts
    // from this call, not from the take-off.
    EXPECT_TRUE(_game->WaitUntil([] { return !Local().IsJumping(); }, 5.f));
    return Time::Now() - start;
}

void MechanicsJourney::ExpectAtRest(Player& player) {
    EXPECT_FALSE(player.IsJumping());
    EXPECT_FALSE(player.PassesThroughOpponentShields());
    EXPECT_FLOAT_EQ(player.SpeedModel()->LinearMultiplier(), 1.f);
    const Handle<SkinView> skin = player.GetSkinView();
    EXPECT_TRUE(skin->Owner().ActiveSelf());
    const Node& model = skin->MechanicSkinTransform();
    EXPECT_TRUE(Approximately(model.LocalPosition(), Vector3(0.f)));
    EXPECT_TRUE(Approximately(model.LocalScale(), Vector3(1.f)));
    EXPECT_LT(Angle(model.LocalRotation(), Quaternion()), 0.1f);
    EXPECT_FALSE(player.InitialWagonTarget() == &model);

    EXPECT_FALSE(player.Owner().Find("TunnelMound"));
    EXPECT_FALSE(player.Owner().GetInChildren<GroundSpeedBoostPlayerVfx>());
    EXPECT_FALSE(Mechanics().Owner().GetInChildren<JumpArcTrail>());
    EXPECT_FALSE(Mechanics().Owner().GetInChildren<PowerObjectThrowableImpactPreview>());
    EXPECT_FALSE(Sounds::IsPlaying("tunnel_underground_loop"));
}

GameplayMechanicsController& MechanicsJourney::Mechanics() {
    return *ServiceController::Get<GameplayMechanicsController>();
}

bool MechanicsJourney::Owns(Vector2 point) {
    return Local().PlayerZone()->ContainsPointRaw(point);
}

float MechanicsJourney::Height() {
    // Up is negative z: a model at local z -3 is at height 3.
    return -Local().GetSkinView()->MechanicSkinTransform().LocalPosition().z;
}

} // namespace Corvel
